# The absorption spectroscope: the same prism and screen as the emission
# spectroscope's, the white light having crossed the permanganate
# solution, so that the band it absorbs is missing from the fan as from the
# spectrum under it.
prism 211.9 16.0 223.6 79.5 163.2 58.3
light 110 42 181.97 42
screen 244 56 96
through permanganate
