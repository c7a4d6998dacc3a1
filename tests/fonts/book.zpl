# book: a text font of the project's own for the example and the
# benchmarks: every printable ASCII character, the f-ligatures, a few
# kerns and dashes. Dimensions in 1/1000 of the design size; at 10pt a
# value of n is n * 655.36 scaled points, rounded as the compiler says.
designsize 10
checksum 0x424F4F4B
units 1000

param slant 0
param space 333
param stretch 167
param shrink 111
param xheight 431
param quad 1000
param extraspace 111

char A width 750 height 683
  kern V -83
  kern W -83
  kern T -83
  kern Y -83
  kern v -28
  kern w -28
  kern y -28
char B width 708 height 683
char C width 722 height 683
char D width 764 height 683
char E width 681 height 683
char F width 653 height 683
char G width 785 height 683
char H width 750 height 683
char I width 361 height 683
char J width 514 height 683
char K width 778 height 683
char L width 625 height 683
  kern T -83
  kern V -111
  kern Y -83
char M width 917 height 683
char N width 750 height 683
char O width 778 height 683
char P width 681 height 683
char Q width 778 height 683
char R width 736 height 683
char S width 556 height 683
char T width 722 height 683 italic 14
  kern A -83
  kern o -83
  kern a -83
  kern e -83
  kern , -83
  kern . -83
char U width 750 height 683
char V width 750 height 683 italic 14
  kern A -83
  kern o -83
  kern a -83
  kern e -83
  kern , -83
  kern . -83
char W width 1028 height 683 italic 14
  kern A -83
  kern o -83
  kern a -83
  kern e -83
  kern , -83
  kern . -83
char X width 750 height 683
char Y width 750 height 683 italic 14
  kern A -83
  kern o -83
  kern a -83
  kern e -83
  kern , -83
  kern . -83
char Z width 611 height 683
char a width 500 height 431
char b width 556 height 694
char c width 444 height 431
char d width 556 height 694
char e width 444 height 431
char f width 306 height 694 italic 78
  lig i #12
  lig f #11
  lig l #13
  kern ' 78
  kern ) 78
  kern ? 78
  kern ! 78
char g width 500 height 431 depth 194
char h width 556 height 694
char i width 278 height 668
char j width 306 height 668 depth 194
char k width 528 height 694
char l width 278 height 694
char m width 833 height 431
char n width 556 height 431
char o width 500 height 431
  kern x -28
  kern v -28
  kern y -28
char p width 556 height 431 depth 194
char q width 528 height 431 depth 194
char r width 392 height 431
char s width 394 height 431
char t width 389 height 694
char u width 556 height 431
char v width 528 height 431
  kern a -56
  kern o -28
  kern e -28
char w width 722 height 431
char x width 528 height 431
char y width 528 height 431 depth 194
char z width 444 height 431

# Ligatures of f: ff, fi, fl, ffi, ffl.
char #11 width 583 height 694 italic 78
  lig i #14
  lig l #15
  kern ' 78
char #12 width 556 height 694
char #13 width 556 height 694
char #14 width 833 height 694
char #15 width 833 height 694

# Figures and punctuation.
char 0 width 500 height 644
char 1 width 500 height 644
char 2 width 500 height 644
char 3 width 500 height 644
char 4 width 500 height 644
char 5 width 500 height 644
char 6 width 500 height 644
char 7 width 500 height 644
char 8 width 500 height 644
char 9 width 500 height 644
char . width 278 height 106
char , width 278 height 106 depth 194
char : width 278 height 431
char ; width 278 height 431 depth 194
char ! width 278 height 694
char ? width 472 height 694
char ( width 389 height 750 depth 250
char ) width 389 height 750 depth 250
char [ width 278 height 750 depth 250
char ] width 278 height 750 depth 250
char / width 500 height 750 depth 250
char * width 500 height 750
char + width 778 height 583 depth 83
char = width 778 height 367
char @ width 778 height 694
char & width 778 height 694
char % width 833 height 750 depth 56
char $ width 500 height 750 depth 56
char #35 width 833 height 694 depth 194
char < width 778 height 540 depth 40
char > width 778 height 540 depth 40
char | width 278 height 750 depth 250
char _ width 500 height 0 depth 120
char ^ width 500 height 694
char ~ width 500 height 694
char #92 width 500 height 694
char #123 width 500 height 750 depth 250
char #125 width 500 height 750 depth 250
char " width 500 height 694
char ' width 278 height 694
  lig ' #34
char ` width 278 height 694
  lig ` #34
char - width 333 height 431
  lig - #1
char #1 width 500 height 431
  lig - #2
char #2 width 1000 height 431
