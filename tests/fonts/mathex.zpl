# mathex: the extension family of the math tests, with the 13 parameters
# of rules and limits, a chain of delimiters ending in an extensible one,
# extensible recipes with and without a middle piece and with an empty
# repeater, and a large operator with a display variant. Values in points
# (see mathit.zpl).
designsize 16
units 16

param quad 18
param 8 0.5      # rule thickness
param 9 1        # least gap above an operator
param 10 1.5     # least gap below an operator
param 11 2       # upper limit baseline above the operator
param 12 6       # lower limit baseline below the operator
param 13 1       # padding beyond the limits

char A width 4 height 8 depth 4 next B
char B width 5 height 11 depth 7 next C
char C width 6
  extensible top T mid M bot U rep E
char D width 6
  extensible top T bot U rep E
char Z width 6
  extensible top T rep O
char T width 6 height 3
char U width 6 depth 3
char M width 6 height 2 depth 2
char E width 6 height 2
char O width 6
char S width 10 height 7 depth 3 italic 1 next G
char G width 14 height 10 depth 6 italic 2
