# msymbol: family 2 of the morsk format, the symbols of formulas and the
# parameters that place fractions, scripts and the axis. Dimensions in
# 1/1000 of the design size. Binary operators sit in a box of 0.34 quad
# above and below the axis (0.26 above the baseline).
#
# Code layout:
#   #0..#9    minus times cdot pm mp div ast circ cup cap   (binary operators)
#   #16..#27  leq geq neq approx equiv sim in subset supset
#             rightarrow leftarrow mapstochar              (relations)
#   #32..#37  infty partial nabla forall exists prime      (ordinary symbols)
#   #48..#53  lbrace rbrace langle rangle vert radical     (small delimiters;
#             their larger forms are in mextend)
designsize 10
checksum 0x4D53594D
units 1000

param xheight 440
param quad 1000
param 8 700      # numerator shift, display
param 9 410      # numerator shift, text, with a rule
param 10 460     # numerator shift, text, without a rule
param 11 700     # denominator shift, display
param 12 360     # denominator shift, text
param 13 430     # superscript shift, display
param 14 380     # superscript shift, text
param 15 310     # superscript shift, cramped
param 16 170     # subscript shift without a superscript
param 17 260     # subscript shift with a superscript
param 18 400     # superscript drop below a boxed nucleus
param 19 60      # subscript drop below a boxed nucleus
param 20 2300    # size of the delimiters of a fraction, display
param 21 1100    # size of the delimiters of a fraction, text
param 22 260     # axis height

# Binary operators.
char #0 width 780 height 600 depth 80     # minus
char #1 width 780 height 600 depth 80     # times
char #2 width 280 height 320              # cdot
char #3 width 780 height 600 depth 80     # pm
char #4 width 780 height 600 depth 80     # mp
char #5 width 780 height 600 depth 80     # div
char #6 width 500 height 500              # ast
char #7 width 500 height 500              # circ
char #8 width 670 height 600 depth 80     # cup
char #9 width 670 height 600 depth 80     # cap

# Relations. The mapsto bar has no width: it is set just before an arrow.
char #16 width 780 height 660 depth 140   # leq
char #17 width 780 height 660 depth 140   # geq
char #18 width 780 height 700 depth 180   # neq
char #19 width 780 height 480             # approx
char #20 width 780 height 470             # equiv
char #21 width 780 height 380             # sim
char #22 width 670 height 540 depth 40    # in
char #23 width 780 height 540 depth 40    # subset
char #24 width 780 height 540 depth 40    # supset
char #25 width 1000 height 500            # rightarrow
char #26 width 1000 height 500            # leftarrow
char #27 width 0 height 500               # mapstochar

# Ordinary symbols.
char #32 width 1000 height 440            # infty
char #33 width 560 height 710 italic 60   # partial
char #34 width 830 height 690             # nabla
char #35 width 560 height 690             # forall
char #36 width 560 height 690             # exists
char #37 width 290 height 560             # prime

# Small delimiters, one quad tall. The radical's height is the thickness
# of the rule drawn over the radicand.
char #48 width 500 height 760 depth 240   # lbrace
char #49 width 500 height 760 depth 240   # rbrace
char #50 width 390 height 760 depth 240   # langle
char #51 width 390 height 760 depth 240   # rangle
char #52 width 280 height 760 depth 240   # vert
char #53 width 840 height 45 depth 955    # radical
