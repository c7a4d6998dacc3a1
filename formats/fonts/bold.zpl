# bold: the bold text face of the morsk format, beside the roman book.
# Every printable ASCII character, the f-ligatures at #11..#15 (ff fi fl
# ffi ffl), the dashes at #1 (--) and #2 (---), the opening and closing
# double quotes at #16 (``) and #17 (''), the accents at #18..#23 (grave,
# acute, circumflex, tilde, dieresis, cedilla) and the dotless i at #24,
# at the codes book gives them, and kerns between capitals and round
# letters. Widths are the format's table of proportions in 36ths of the
# quad, widened by a tenth and a stroke; dimensions in 1/1000 of the
# design size.
designsize 10
checksum 0x4D42444C
units 1000

param slant 0
param space 350
param stretch 175
param shrink 115
param xheight 450
param quad 1100
param extraspace 115

# Letters.
char A width 805 height 690
  kern V -90
  kern W -60
  kern T -90
  kern Y -90
  kern v -30
  kern w -30
  kern y -30
char B width 775 height 690
char C width 775 height 690
char D width 835 height 690
char E width 745 height 690
char F width 715 height 690
  kern o -60
  kern a -60
  kern . -90
  kern , -90
char G width 835 height 690
char H width 835 height 690
char I width 405 height 690
char J width 560 height 690
char K width 835 height 690
char L width 680 height 690
  kern T -90
  kern V -90
  kern Y -90
  kern W -60
char M width 990 height 690
char N width 835 height 690
char O width 865 height 690
char P width 745 height 690
  kern A -60
  kern . -90
  kern , -90
char Q width 865 height 690 depth 200
char R width 805 height 690
char S width 620 height 690
char T width 775 height 690
  kern a -60
  kern o -60
  kern e -60
  kern A -60
  kern . -90
  kern , -90
char U width 835 height 690
char V width 805 height 690
  kern a -60
  kern o -60
  kern e -60
  kern A -90
  kern . -90
  kern , -90
char W width 1110 height 690
  kern a -60
  kern o -60
  kern e -60
  kern A -60
  kern . -60
  kern , -60
char X width 805 height 690
char Y width 805 height 690
  kern a -60
  kern o -60
  kern e -60
  kern A -90
  kern . -90
  kern , -90
char Z width 680 height 690
char a width 560 height 450
char b width 620 height 700
char c width 500 height 450
char d width 620 height 700
char e width 500 height 450
char f width 345 height 700 italic 50
  lig i #12
  lig f #11
  lig l #13
  kern ' 60
  kern ) 60
  kern ? 60
  kern ! 60
char g width 560 height 450 depth 200
char h width 620 height 700
char i width 315 height 675
char j width 315 height 675 depth 200
char k width 590 height 700
char l width 315 height 700
char m width 925 height 450
char n width 620 height 450
char o width 560 height 450
  kern v -30
  kern x -30
  kern y -30
char p width 620 height 450 depth 200
char q width 590 height 450 depth 200
char r width 440 height 450
  kern . -60
  kern , -60
char s width 440 height 450
char t width 405 height 700
char u width 620 height 450
char v width 590 height 450
char w width 805 height 450
char x width 590 height 450
char y width 590 height 450 depth 200
char z width 500 height 450

# The f-ligatures ff, fi, fl, ffi, ffl.
char #11 width 650 height 700 italic 50
  lig i #14
  lig l #15
  kern ' 60
char #12 width 620 height 700
char #13 width 620 height 700
char #14 width 925 height 700
char #15 width 925 height 700

# Figures, punctuation and signs; the dashes and the quotes, which the
# ligatures -- --- `` and '' give.
char 0 width 560 height 660
char 1 width 560 height 660
char 2 width 560 height 660
char 3 width 560 height 660
char 4 width 560 height 660
char 5 width 560 height 660
char 6 width 560 height 660
char 7 width 560 height 660
char 8 width 560 height 660
char 9 width 560 height 660
char . width 315 height 115
char , width 315 height 115 depth 200
char : width 315 height 450
char ; width 315 height 450 depth 200
char ! width 345 height 700
char ? width 530 height 700
char ( width 440 height 760 depth 240
char ) width 440 height 760 depth 240
char [ width 315 height 760 depth 240
char ] width 315 height 760 depth 240
char / width 560 height 760 depth 240
char * width 560 height 700
char + width 865 height 590 depth 90
char = width 865 height 380
char @ width 865 height 700
char & width 865 height 700
char % width 925 height 760 depth 60
char $ width 560 height 760 depth 60
char #35 width 925 height 700 depth 200
char < width 865 height 550 depth 50
char > width 865 height 550 depth 50
char | width 315 height 760 depth 240
char _ width 560 depth 130
char ^ width 560 height 700
char ~ width 560 height 700
char #92 width 560 height 760 depth 240
char #123 width 560 height 760 depth 240
char #125 width 560 height 760 depth 240
char " width 560 height 700
char ' width 315 height 700
  lig ' #17
char ` width 315 height 700
  lig ` #16
char #16 width 560 height 700
char #17 width 560 height 700
char - width 375 height 270
  lig - #1
char #1 width 560 height 270
  lig - #2
char #2 width 1110 height 270

# Accents for \accent, as high as their tops over a letter of x-height,
# and the dotless i.
char #18 width 375 height 700
char #19 width 375 height 700
char #20 width 500 height 700
char #21 width 500 height 675
char #22 width 500 height 675
char #23 width 375 depth 200
char #24 width 315 height 450
