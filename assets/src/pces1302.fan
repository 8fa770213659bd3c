# White light through the prism of screen 1301: the beam from the lamp
# enters the left face and spreads into its colours from there on; the
# screen catches the whole fan.
prism 150 22 205 117.3 95 117.3
light 46.9 118.7 122.5 69.6
screen 262 58 126
