# hyph: a font for the hyphenation tests. Most letters have no program, so
# that breaks show plainly; a few join the hyphen character, each other and
# both boundaries. Dimensions are in 1/1024 of the design size: at 10pt a
# value of n is n * 640 scaled points.
designsize 10
checksum 0x48595048
units 1024

param space 300
param stretch 100
param shrink 50
param xheight 450
param quad 1000

# A word's end is matched as character 255, which the font does not have.
boundarychar #255

# At the start of a word: q becomes Q, and Z stands before a z without
# taking it in.
leftboundary
  lig q Q
  lig z Z right

# The hyphen character kerns with the end of a word; c kerns with the
# hyphen; o kerns with x; s at the end of a word becomes S.
char - width 300
  kern boundary 7
char c width 500
  kern - 30
char o width 500
  kern x -20
char s width 500
  lig boundary S
char Q width 600
char S width 520
char Z width 100
char A width 600
char B width 600
char ( width 300
char a width 500
char b width 500
char d width 500
char e width 500
char f width 500
char g width 500
char h width 500
char i width 500
char j width 500
char k width 500
char l width 500
char m width 500
char n width 500
char p width 500
char r width 500
char t width 500
char u width 500
char v width 500
char w width 500
char x width 500
char y width 500
char z width 500
char q width 500
