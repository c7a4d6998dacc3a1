# mletter: family 1 of the morsk format, the letters of formulas. Italic
# A-Z and a-z at their ASCII codes, a little wider than the italic text
# face and with larger italic corrections (a formula puts each one after
# its letter unless a subscript follows). Greek at codes of its own:
#   #0..#10   Gamma Delta Theta Lambda Xi Pi Sigma Upsilon Phi Psi Omega
#   #11..#33  alpha beta gamma delta epsilon zeta eta theta iota kappa
#             lambda mu nu xi pi rho sigma tau upsilon phi chi psi omega
# No word space: the spacing of formulas comes from the atoms. Dimensions
# in 1/1000 of the design size.
designsize 10
checksum 0x4D4C4554
units 1000

param slant 0.24
param xheight 440
param quad 1000

# Upper-case Greek.
char #0 width 610 height 690 italic 75   # Gamma
char #1 width 835 height 690 italic 25   # Delta
char #2 width 780 height 690 italic 25   # Theta
char #3 width 695 height 690 italic 25   # Lambda
char #4 width 665 height 690 italic 25   # Xi
char #5 width 750 height 690 italic 75   # Pi
char #6 width 720 height 690 italic 25   # Sigma
char #7 width 695 height 690 italic 75   # Upsilon
char #8 width 720 height 690 italic 25   # Phi
char #9 width 750 height 690 italic 75   # Psi
char #10 width 750 height 690 italic 25   # Omega

# Lower-case Greek.
char #11 width 610 height 440 italic 15   # alpha
char #12 width 555 height 700 depth 200 italic 20   # beta
char #13 width 530 height 440 depth 200 italic 40   # gamma
char #14 width 445 height 700 italic 65   # delta
char #15 width 415 height 440 italic 15   # epsilon
char #16 width 445 height 700 depth 200 italic 20   # zeta
char #17 width 500 height 440 depth 200 italic 15   # eta
char #18 width 470 height 700 italic 20   # theta
char #19 width 335 height 440 italic 15   # iota
char #20 width 555 height 440 italic 15   # kappa
char #21 width 585 height 700 italic 20   # lambda
char #22 width 585 height 440 depth 200 italic 15   # mu
char #23 width 500 height 440 italic 40   # nu
char #24 width 445 height 700 depth 200 italic 20   # xi
char #25 width 555 height 440 italic 40   # pi
char #26 width 500 height 440 depth 200 italic 15   # rho
char #27 width 555 height 440 italic 40   # sigma
char #28 width 445 height 440 italic 40   # tau
char #29 width 500 height 440 italic 40   # upsilon
char #30 width 585 height 700 depth 200 italic 20   # phi
char #31 width 610 height 440 depth 200 italic 15   # chi
char #32 width 665 height 700 depth 200 italic 20   # psi
char #33 width 640 height 440 italic 15   # omega

# Latin letters.
char A width 750 height 690 italic 35
char B width 725 height 690 italic 35
char C width 725 height 690 italic 115
char D width 780 height 690 italic 35
char E width 695 height 690 italic 115
char F width 665 height 690 italic 115
char G width 780 height 690 italic 35
char H width 780 height 690 italic 35
char I width 385 height 690 italic 115
char J width 525 height 690 italic 115
char K width 780 height 690 italic 115
char L width 640 height 690 italic 35
char M width 920 height 690 italic 35
char N width 780 height 690 italic 35
char O width 810 height 690 italic 35
char P width 695 height 690 italic 115
char Q width 810 height 690 depth 200 italic 35
char R width 750 height 690 italic 35
char S width 580 height 690 italic 115
char T width 725 height 690 italic 115
char U width 780 height 690 italic 115
char V width 750 height 690 italic 115
char W width 1035 height 690 italic 115
char X width 750 height 690 italic 115
char Y width 750 height 690 italic 115
char Z width 640 height 690 italic 115
char a width 515 height 440 italic 20
char b width 570 height 700 italic 35
char c width 460 height 440 italic 20
char d width 570 height 700 italic 120
char e width 460 height 440 italic 20
char f width 320 height 700 depth 200 italic 185
char g width 515 height 440 depth 200 italic 20
char h width 570 height 700 italic 35
char i width 295 height 665 italic 30
char j width 295 height 665 depth 200 italic 30
char k width 545 height 700 italic 120
char l width 295 height 700 italic 120
char m width 850 height 440 italic 20
char n width 570 height 440 italic 20
char o width 515 height 440 italic 20
char p width 570 height 440 depth 200 italic 20
char q width 545 height 440 depth 200 italic 20
char r width 405 height 440 italic 20
char s width 405 height 440 italic 20
char t width 375 height 700 italic 35
char u width 570 height 440 italic 20
char v width 545 height 440 italic 20
char w width 735 height 440 italic 20
char x width 545 height 440 italic 20
char y width 545 height 440 depth 200 italic 20
char z width 460 height 440 italic 20
