# mathit: letters for math families in the tests. Design size 16 with
# units of 1/16 design size, so that a value is in points at the design
# size and exact in scaled points: n is n * 65536.
designsize 16
units 16

param xheight 3.5
param quad 16

# a: italic correction, a kern before b, and a kern before the skew
# character s (the accent skew).
char a width 5 height 4 italic 0.5
  kern b 0.25
  kern s 1
char b width 6 height 7
char c width 4 height 4 depth 2 italic 1
char s width 5 height 4
# x: x y merge into z; before l, the l becomes m.
char x width 5 height 4
  lig y z
  lig l left m
char y width 4 height 4
char z width 7 height 5
char l width 3 height 7
char m width 6 height 4
# Accents: a hat with two wider variants.
char h width 3 height 6 next H
char H width 5 height 6.5 next W
char W width 8 height 7
