# mono: the typewriter face of the morsk format. Every printable ASCII
# character is 0.52 quad wide, the space too; the space neither stretches
# nor shrinks and there are no kerns, so text keeps its columns. The only
# ligatures are the quotes: `` gives the opening double quote #16 and ''
# the closing one #17, one column each, as in the other faces; -- and ---
# stay hyphens. The accents at #18..#23 (grave, acute, circumflex, tilde,
# dieresis, cedilla) are a column wide, so that \accent strikes them over
# the letter's column, and #24 is the dotless i, at the codes of book.
# Dimensions in 1/1000 of the design size.
designsize 10
checksum 0x4D4D4F4E
units 1000

param slant 0
param space 520
param stretch 0
param shrink 0
param xheight 440
param quad 1040
param extraspace 520

# Letters.
char A width 520 height 620
char B width 520 height 620
char C width 520 height 620
char D width 520 height 620
char E width 520 height 620
char F width 520 height 620
char G width 520 height 620
char H width 520 height 620
char I width 520 height 620
char J width 520 height 620
char K width 520 height 620
char L width 520 height 620
char M width 520 height 620
char N width 520 height 620
char O width 520 height 620
char P width 520 height 620
char Q width 520 height 620 depth 200
char R width 520 height 620
char S width 520 height 620
char T width 520 height 620
char U width 520 height 620
char V width 520 height 620
char W width 520 height 620
char X width 520 height 620
char Y width 520 height 620
char Z width 520 height 620
char a width 520 height 440
char b width 520 height 640
char c width 520 height 440
char d width 520 height 640
char e width 520 height 440
char f width 520 height 640
char g width 520 height 440 depth 200
char h width 520 height 640
char i width 520 height 665
char j width 520 height 665 depth 200
char k width 520 height 640
char l width 520 height 640
char m width 520 height 440
char n width 520 height 440
char o width 520 height 440
char p width 520 height 440 depth 200
char q width 520 height 440 depth 200
char r width 520 height 440
char s width 520 height 440
char t width 520 height 640
char u width 520 height 440
char v width 520 height 440
char w width 520 height 440
char x width 520 height 440
char y width 520 height 440 depth 200
char z width 520 height 440

# Figures, punctuation and signs; the quotes that `` and '' give.
char 0 width 520 height 620
char 1 width 520 height 620
char 2 width 520 height 620
char 3 width 520 height 620
char 4 width 520 height 620
char 5 width 520 height 620
char 6 width 520 height 620
char 7 width 520 height 620
char 8 width 520 height 620
char 9 width 520 height 620
char . width 520 height 115
char , width 520 height 115 depth 210
char : width 520 height 440
char ; width 520 height 440 depth 210
char ! width 520 height 640
char ? width 520 height 640
char ( width 520 height 700 depth 240
char ) width 520 height 700 depth 240
char [ width 520 height 700 depth 240
char ] width 520 height 700 depth 240
char / width 520 height 700 depth 240
char * width 520 height 640
char + width 520 height 590 depth 90
char = width 520 height 380
char @ width 520 height 640
char & width 520 height 640
char % width 520 height 700 depth 60
char $ width 520 height 700 depth 60
char #35 width 520 height 640 depth 200
char < width 520 height 550 depth 50
char > width 520 height 550 depth 50
char | width 520 height 700 depth 240
char _ width 520 depth 130
char ^ width 520 height 640
char ~ width 520 height 640
char #92 width 520 height 700 depth 240
char #123 width 520 height 700 depth 240
char #125 width 520 height 700 depth 240
char " width 520 height 640
char ' width 520 height 640
  lig ' #17
char ` width 520 height 640
  lig ` #16
char #16 width 520 height 640
char #17 width 520 height 640
char - width 520 height 265

# Accents for \accent, as high as their tops over a letter of x-height,
# and the dotless i.
char #18 width 520 height 640
char #19 width 520 height 640
char #20 width 520 height 640
char #21 width 520 height 620
char #22 width 520 height 620
char #23 width 520 depth 210
char #24 width 520 height 440
