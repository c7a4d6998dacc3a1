# roman: a small upright text font for the tests. Dimensions are in
# 1/1024 of the design size, so that every value is exact in the file:
# at 10pt a value of n is n * 640 scaled points.
designsize 10
checksum 0x524F4D31
units 1024

param slant 0
param space 341
param stretch 171
param shrink 114
param xheight 443
param quad 1024
param extraspace 114

# A word's end is matched as character 255, which the font does not have.
boundarychar #255

# Before the first character of every word: a kern before A, and a single
# quote at the start of a word turns into an opening quote.
leftboundary
  kern A -16
  lig ' left `

char A width 768 height 701
  kern V -85
  kern W -85
  kern T -64
char T width 740 height 701
  kern A -64
  kern o -85
  kern a -85
char V width 768 height 701 italic 14
  kern A -85
  kern o -85
  kern a -85
char W width 1052 height 701 italic 14
  kern A -85
  kern o -64

char a width 512 height 443
char e width 455 height 443
char f width 313 height 717 italic 79
  lig i #12
  lig f #11
  lig l #13
  kern ) 79
  kern ' 79
char i width 284 height 683
char l width 284 height 717
char o width 512 height 443
  kern x -28
char s width 398 height 443
  lig boundary #128
char x width 540 height 443
char y width 540 height 443 depth 199
  kern . -85
  kern boundary 20

# Ligatures of f.
char #11 width 614 height 717 italic 79
  lig i #14
  lig l #15
  kern ) 79
char #12 width 569 height 717
char #13 width 569 height 717
char #14 width 853 height 717
char #15 width 853 height 717
# s at the end of a word.
char #128 width 420 height 443

# Quotes and dashes.
char ' width 284 height 717
  lig ' "
char ` width 284 height 717
  lig ` #92
char " width 512 height 717
char #92 width 512 height 717
char - width 341 height 443
  lig - #123
char #123 width 512 height 443
  lig - #124
char #124 width 1024 height 443

char . width 284 height 107
char , width 284 height 107 depth 199

# Parentheses in growing sizes, the largest built from pieces.
char ( width 398 height 768 depth 256 next #160
char ) width 398 height 768 depth 256
char #160 width 480 height 1024 depth 512 next #161
char #161 width 560 height 1536 depth 1024
  extensible top #162 mid #163 bot #164 rep #165
char #162 width 560 height 512
char #163 width 560 height 512
char #164 width 560 height 512
char #165 width 560 height 256
