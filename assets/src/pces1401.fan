# The emission spectroscope: the light of the source, through the slit,
# enters the prism's left face and spreads into its colours from there on,
# red deviated least; the screen catches the whole fan.
prism 211.9 16.0 223.6 79.5 163.2 58.3
light 54 42 181.97 42
screen 244 56 96
