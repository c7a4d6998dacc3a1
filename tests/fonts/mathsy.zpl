# mathsy: the symbol family of the math tests, with the 22 parameters that
# place fractions, scripts and the axis. Values in points (see mathit.zpl).
designsize 16
units 16

param xheight 4
param quad 18
param 8 7        # numerator shift, display
param 9 4        # numerator shift, with a rule
param 10 4.5     # numerator shift, without a rule
param 11 6.5     # denominator shift, display
param 12 3.5     # denominator shift
param 13 4       # superscript shift, display
param 14 3.5     # superscript shift
param 15 3       # superscript shift, cramped
param 16 1.5     # subscript shift without superscript
param 17 2.5     # subscript shift with superscript
param 18 3       # superscript drop below a boxed nucleus
param 19 0.5     # subscript drop below a boxed nucleus
param 20 24      # fraction delimiters, display
param 21 12      # fraction delimiters
param 22 2.5     # axis

char + width 7 height 5 depth 1
char = width 7 height 3
# A radical sign with one larger variant; a small parenthesis.
char r width 8 height 0.5 depth 9.5 next R
char R width 9 height 0.5 depth 15.5
char ( width 3 height 7.5 depth 2.5
