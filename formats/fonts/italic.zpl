# italic: the italic text face of the morsk format. The same character
# set as bold (ligatures at #11..#15, dashes at #1 and #2, the quotes at
# #16 and #17, the accents at #18..#23, the dotless i at #24),
# narrower by a twentieth, slanted by 0.24 with italic corrections that
# grow with a letter's height and with how open its top right is.
# Dimensions in 1/1000 of the design size.
designsize 10
checksum 0x4D49544C
units 1000

param slant 0.24
param space 320
param stretch 160
param shrink 105
param xheight 440
param quad 1000
param extraspace 105

# Letters.
char A width 685 height 690 italic 20
  kern V -80
  kern W -55
  kern T -80
  kern Y -80
  kern v -25
  kern w -25
  kern y -25
char B width 660 height 690 italic 20
char C width 660 height 690 italic 90
char D width 710 height 690 italic 20
char E width 635 height 690 italic 90
char F width 605 height 690 italic 90
  kern o -55
  kern a -55
  kern . -80
  kern , -80
char G width 710 height 690 italic 20
char H width 710 height 690 italic 20
char I width 345 height 690 italic 90
char J width 475 height 690 italic 90
char K width 710 height 690 italic 90
char L width 580 height 690 italic 20
  kern T -80
  kern V -80
  kern Y -80
  kern W -55
char M width 845 height 690 italic 20
char N width 710 height 690 italic 20
char O width 740 height 690 italic 20
char P width 635 height 690 italic 90
  kern A -55
  kern . -80
  kern , -80
char Q width 740 height 690 depth 200 italic 20
char R width 685 height 690 italic 20
char S width 530 height 690 italic 90
char T width 660 height 690 italic 90
  kern a -55
  kern o -55
  kern e -55
  kern A -55
  kern . -80
  kern , -80
char U width 710 height 690 italic 90
char V width 685 height 690 italic 90
  kern a -55
  kern o -55
  kern e -55
  kern A -80
  kern . -80
  kern , -80
char W width 950 height 690 italic 90
  kern a -55
  kern o -55
  kern e -55
  kern A -55
  kern . -55
  kern , -55
char X width 685 height 690 italic 90
char Y width 685 height 690 italic 90
  kern a -55
  kern o -55
  kern e -55
  kern A -80
  kern . -80
  kern , -80
char Z width 580 height 690 italic 90
char a width 475 height 440 italic 15
char b width 530 height 700 italic 20
char c width 420 height 440 italic 15
char d width 530 height 700 italic 90
char e width 420 height 440 italic 15
char f width 290 height 700 italic 160
  lig i #12
  lig f #11
  lig l #13
  kern ' 90
  kern ) 90
  kern ? 90
  kern ! 90
char g width 475 height 440 depth 200 italic 15
char h width 530 height 700 italic 20
char i width 265 height 665 italic 20
char j width 265 height 665 depth 200 italic 20
char k width 500 height 700 italic 90
char l width 265 height 700 italic 90
char m width 790 height 440 italic 15
char n width 530 height 440 italic 15
char o width 475 height 440 italic 15
  kern v -25
  kern x -25
  kern y -25
char p width 530 height 440 depth 200 italic 15
char q width 500 height 440 depth 200 italic 15
char r width 370 height 440 italic 15
  kern . -55
  kern , -55
char s width 370 height 440 italic 15
char t width 345 height 700 italic 20
char u width 530 height 440 italic 15
char v width 500 height 440 italic 15
char w width 685 height 440 italic 15
char x width 500 height 440 italic 15
char y width 500 height 440 depth 200 italic 15
char z width 420 height 440 italic 15

# The f-ligatures ff, fi, fl, ffi, ffl.
char #11 width 555 height 700 italic 170
  lig i #14
  lig l #15
  kern ' 90
char #12 width 530 height 700 italic 90
char #13 width 530 height 700 italic 90
char #14 width 790 height 700 italic 90
char #15 width 790 height 700 italic 90

# Figures, punctuation and signs; the dashes and the quotes, which the
# ligatures -- --- `` and '' give.
char 0 width 475 height 660 italic 20
char 1 width 475 height 660 italic 20
char 2 width 475 height 660 italic 20
char 3 width 475 height 660 italic 20
char 4 width 475 height 660 italic 20
char 5 width 475 height 660 italic 20
char 6 width 475 height 660 italic 20
char 7 width 475 height 660 italic 85
char 8 width 475 height 660 italic 20
char 9 width 475 height 660 italic 20
char . width 265 height 115
char , width 265 height 115 depth 200
char : width 265 height 440
char ; width 265 height 440 depth 200
char ! width 290 height 700 italic 20
char ? width 450 height 700 italic 20
char ( width 370 height 760 depth 240
char ) width 370 height 760 depth 240 italic 20
char [ width 265 height 760 depth 240
char ] width 265 height 760 depth 240 italic 20
char / width 475 height 760 depth 240 italic 20
char * width 475 height 700 italic 20
char + width 740 height 590 depth 90
char = width 740 height 380
char @ width 740 height 700 italic 20
char & width 740 height 700 italic 20
char % width 790 height 760 depth 60
char $ width 475 height 760 depth 60
char #35 width 790 height 700 depth 200
char < width 740 height 550 depth 50
char > width 740 height 550 depth 50
char | width 265 height 760 depth 240 italic 20
char _ width 475 depth 130
char ^ width 475 height 700 italic 20
char ~ width 475 height 700 italic 20
char #92 width 475 height 760 depth 240
char #123 width 475 height 760 depth 240
char #125 width 475 height 760 depth 240 italic 20
char " width 475 height 700 italic 20
char ' width 265 height 700 italic 20
  lig ' #17
char ` width 265 height 700 italic 20
  lig ` #16
char #16 width 475 height 700 italic 20
char #17 width 475 height 700 italic 20
char - width 315 height 265
  lig - #1
char #1 width 475 height 265
  lig - #2
char #2 width 950 height 265

# Accents for \accent, as high as their tops over a letter of x-height
# (the engine moves them along the slant), and the dotless i.
char #18 width 375 height 690
char #19 width 375 height 690
char #20 width 500 height 690
char #21 width 500 height 665
char #22 width 500 height 665
char #23 width 375 depth 200
char #24 width 265 height 440 italic 20
