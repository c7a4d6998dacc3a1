# book: the roman text face of the morsk format, a serif face for running
# text at 10pt. Every printable ASCII character; the f-ligatures at
# #11..#15 (ff fi fl ffi ffl); the dashes at #1 (--) and #2 (---); the
# double quotes at #16 (``, opening) and #17 ('', closing); the accents
# that \accent sets over a letter at #18..#23 and a dotless i at #24, at
# the same codes in bold, italic and mono:
#   #18 grave   #19 acute   #20 circumflex   #21 tilde   #22 dieresis
#   #23 cedilla (hangs below the baseline; for letters of x-height)
#   #24 dotless i
#
# Dimensions are in units of 1/256 of the quad ("units 256"): a unit is
# exactly 2560sp at 10pt, 1792sp at 7pt and 1280sp at 5pt, so widths add
# up without rounding.
#
# Heights: x-height 116, capitals 180, ascenders 186, figures 172, the
# dot of i and j 176; descenders go 56 below the baseline; brackets
# stand 196 high and 52 deep. An accent's box is as high as its top when
# it sits over a letter of x-height: \accent raises it by the amount a
# taller letter exceeds the x-height.
#
# Widths follow a few rules of the face's drawing, in units:
#   stem                  22   a vertical stroke of a lower-case letter
#   lower-case bearing    23   room beside a stem, its serif included
#   round bearing          9   beside a bowl
#   counter               46   between two stems (n: 23+22+46+22+23)
#   bowl                 108   an o's round, strokes included
#   capital stem          28   with capital bearings of 30
# so that one stem gives i l j 68, two stems n h u 136, three m 204
# (counters of 46), a bowl o 126, a stem and a bowl b d p q 140; open
# rounds c e are narrower than o (110, 116), a and g take a bowl less
# its bearing (118, 122); the diagonals v x y 122, k 128, w 178; the
# narrow letters f 74, t 78, r 90, s 98, z 104. Capitals: two stems and
# a counter of 80 H N U 196, M 240; rounds O Q 206, C 180, G 204, D 198;
# a stem with arms E 164, F 152, L 148, B 174, P 162, R 180, K 190,
# T 168; diagonals A V 186, X 188, Y 184, W 262; S 140, Z 158, I 88,
# J 112. Figures are tabular, 122 each; the en dash is a figure wide,
# the em dash 240, the hyphen 80. A ligature of f is its letters' width
# less 6 where two f's join and 8 where f meets i or l (ff 142, fi fl
# 134, ffi ffl 202).
#
# The space is 80 with 40 of stretch and 26 of shrink; the extra space
# after a sentence 32. Kerns: a capital with a diagonal or an overhang
# against a round or a stop (A V, T o, P ., ...), A and L against a
# following apostrophe or closing quote (the kern is made with the first
# ', before '' becomes a ligature), and f against what would touch its
# hook.
designsize 10
checksum 0x424B3236
units 256

param slant 0
param space 80
param stretch 40
param shrink 26
param xheight 116
param quad 256
param extraspace 32

# Capitals.
char A width 186 height 180
  kern T -14
  kern V -18
  kern W -14
  kern Y -16
  kern v -6
  kern w -6
  kern y -6
  kern ' -12
char B width 174 height 180
char C width 180 height 180
char D width 198 height 180
  kern A -6
char E width 164 height 180
char F width 152 height 180
  kern A -12
  kern a -10
  kern e -10
  kern o -10
  kern . -18
  kern , -18
char G width 204 height 180
char H width 196 height 180
char I width 88 height 180
char J width 112 height 180
char K width 190 height 180
  kern o -8
  kern e -8
char L width 148 height 180
  kern T -18
  kern V -18
  kern W -14
  kern Y -18
  kern ' -16
char M width 240 height 180
char N width 196 height 180
char O width 206 height 180
  kern A -6
char P width 162 height 180
  kern A -14
  kern . -20
  kern , -20
char Q width 206 height 180 depth 40
char R width 180 height 180
char S width 140 height 180
char T width 168 height 180
  kern a -14
  kern c -14
  kern e -14
  kern o -14
  kern s -12
  kern A -14
  kern . -16
  kern , -16
char U width 196 height 180
char V width 186 height 180
  kern a -12
  kern e -12
  kern o -12
  kern A -18
  kern . -18
  kern , -18
char W width 262 height 180
  kern a -10
  kern e -10
  kern o -10
  kern A -14
  kern . -14
  kern , -14
char X width 188 height 180
char Y width 184 height 180
  kern a -14
  kern e -14
  kern o -14
  kern A -16
  kern . -18
  kern , -18
char Z width 158 height 180

# Lower case.
char a width 118 height 116
char b width 140 height 186
  kern v -4
  kern x -4
  kern y -4
char c width 110 height 116
char d width 140 height 186
char e width 116 height 116
char f width 74 height 186 italic 20
  lig i #12
  lig f #11
  lig l #13
  kern ' 10
  kern ) 10
  kern ? 10
  kern ! 10
char g width 122 height 116 depth 56
char h width 136 height 186
char i width 68 height 176
char j width 68 height 176 depth 56
char k width 128 height 186
  kern e -4
  kern o -4
char l width 68 height 186
char m width 204 height 116
char n width 136 height 116
char o width 126 height 116
  kern v -4
  kern x -4
  kern y -4
char p width 140 height 116 depth 56
  kern v -4
  kern x -4
  kern y -4
char q width 140 height 116 depth 56
char r width 90 height 116
  kern . -10
  kern , -10
char s width 98 height 116
char t width 78 height 150
char u width 136 height 116
char v width 122 height 116
  kern . -10
  kern , -10
char w width 178 height 116
  kern . -8
  kern , -8
char x width 122 height 116
char y width 122 height 116 depth 56
  kern . -10
  kern , -10
char z width 104 height 116

# The f-ligatures: two f's share a crossbar (a join of 6), fi and fl put
# the hook over the stem of the next letter (a join of 8): ff 74 + 74 - 6,
# fi 74 + 68 - 8, ffi 74 + 74 + 68 - 6 - 8.
char #11 width 142 height 186 italic 20
  lig i #14
  lig l #15
  kern ' 10
char #12 width 134 height 186
char #13 width 134 height 186
char #14 width 202 height 186
char #15 width 202 height 186

# Figures.
char 0 width 122 height 172
char 1 width 122 height 172
char 2 width 122 height 172
char 3 width 122 height 172
char 4 width 122 height 172
char 5 width 122 height 172
char 6 width 122 height 172
char 7 width 122 height 172
char 8 width 122 height 172
char 9 width 122 height 172

# Punctuation and signs.
char . width 62 height 24
char , width 62 height 24 depth 44
char : width 62 height 116
char ; width 62 height 116 depth 44
char ! width 70 height 186
char ? width 106 height 186
char ( width 82 height 196 depth 52
char ) width 82 height 196 depth 52
char [ width 74 height 196 depth 52
char ] width 74 height 196 depth 52
char / width 116 height 196 depth 52
char * width 120 height 186
char + width 186 height 140 depth 24
char = width 186 height 96
char < width 186 height 132 depth 16
char > width 186 height 132 depth 16
char @ width 214 height 186 depth 40
char & width 198 height 180
char % width 210 height 186 depth 16
char $ width 122 height 196 depth 16
char #35 width 204 height 180
char | width 60 height 196 depth 52
char _ width 132 depth 40
char ^ width 116 height 180
char ~ width 132 height 96
char #92 width 116 height 196 depth 52
char #123 width 116 height 196 depth 52
char #125 width 116 height 196 depth 52
char " width 104 height 186
char ' width 60 height 186
  lig ' #17
char ` width 60 height 186
  lig ` #16

# The quotes that `` and '' make, each two commas' worth of ink on one
# body.
char #16 width 108 height 186
char #17 width 108 height 186

# The hyphen and the dashes.
char - width 80 height 66
  lig - #1
char #1 width 122 height 66
  lig - #2
char #2 width 240 height 66

# Accents, set by \accent over a letter, and the dotless i that takes
# them.
char #18 width 76 height 176
char #19 width 76 height 176
char #20 width 92 height 176
char #21 width 100 height 170
char #22 width 92 height 170
char #23 width 72 depth 56
char #24 width 68 height 116
