# mextend: family 3 of the morsk format, the delimiters that grow and the
# large operators, with the parameters of rules and limits. Dimensions in
# 1/1000 of the design size. Every delimiter hangs from 0.045 above the
# baseline (the radical's height is its rule thickness); the formula
# centres it on the axis.
#
# Code layout: one column per delimiter, one row per size.
#   columns  0 (   1 )   2 [   3 ]   4 {   5 }   6 <   7 >   8 |
#            9 radical   10 /
#   #0..#10   first size, 1.25 quad tall
#   #16..#26  second size, 1.85 quad
#   #32..#42  third size, 2.45 quad
#   #48..#58  the last of each chain: an extensible recipe for ( ) [ ] { }
#             | and the radical, a fourth size of 3.05 quad for < > /
#   #64..#75  pieces of ( ) [ ]: top, bottom, repeater of each
#   #80..#90  pieces of { } (top, middle, bottom, a shared repeater), the
#             repeater of |, and top, bottom, repeater of the radical
#   #96..#101 sum, prod, int: the text size, chained to the display size
designsize 10
checksum 0x4D455854
units 1000

param quad 1000
param 8 45       # default rule thickness
param 9 110      # least gap between an upper limit and the operator
param 10 170     # least gap between the operator and a lower limit
param 11 200     # least distance from the operator to an upper limit's baseline
param 12 600     # least distance from the operator to a lower limit's top
param 13 100     # padding above and below the limits

# ( and ): three sizes, then extensible from a top, a bottom and a repeater.
char #0 width 460 height 45 depth 1205 next #16
char #16 width 590 height 45 depth 1805 next #32
char #32 width 720 height 45 depth 2405 next #48
char #48 width 830
  extensible top #64 bot #65 rep #66
char #1 width 460 height 45 depth 1205 next #17
char #17 width 590 height 45 depth 1805 next #33
char #33 width 720 height 45 depth 2405 next #49
char #49 width 830
  extensible top #67 bot #68 rep #69

# [ and ].
char #2 width 420 height 45 depth 1205 next #18
char #18 width 480 height 45 depth 1805 next #34
char #34 width 540 height 45 depth 2405 next #50
char #50 width 600
  extensible top #70 bot #71 rep #72
char #3 width 420 height 45 depth 1205 next #19
char #19 width 480 height 45 depth 1805 next #35
char #35 width 540 height 45 depth 2405 next #51
char #51 width 600
  extensible top #73 bot #74 rep #75

# { and }: extensible with a middle piece.
char #4 width 580 height 45 depth 1205 next #20
char #20 width 660 height 45 depth 1805 next #36
char #36 width 740 height 45 depth 2405 next #52
char #52 width 820
  extensible top #80 mid #81 bot #82 rep #86
char #5 width 580 height 45 depth 1205 next #21
char #21 width 660 height 45 depth 1805 next #37
char #37 width 740 height 45 depth 2405 next #53
char #53 width 820
  extensible top #83 mid #84 bot #85 rep #86

# < and >: their slant does not stretch, so four fixed sizes.
char #6 width 470 height 45 depth 1205 next #22
char #22 width 560 height 45 depth 1805 next #38
char #38 width 650 height 45 depth 2405 next #54
char #54 width 740 height 45 depth 3005
char #7 width 470 height 45 depth 1205 next #23
char #23 width 560 height 45 depth 1805 next #39
char #39 width 650 height 45 depth 2405 next #55
char #55 width 740 height 45 depth 3005

# |: a repeater alone beyond the third size.
char #8 width 300 height 45 depth 1205 next #24
char #24 width 300 height 45 depth 1805 next #40
char #40 width 300 height 45 depth 2405 next #56
char #56 width 300
  extensible rep #87

# The radical: its top piece carries the rule thickness as its height.
char #9 width 1000 height 45 depth 1205 next #25
char #25 width 1000 height 45 depth 1805 next #41
char #41 width 1000 height 45 depth 2405 next #57
char #57 width 1050
  extensible top #88 bot #89 rep #90

# /: four fixed sizes.
char #10 width 580 height 45 depth 1205 next #26
char #26 width 780 height 45 depth 1805 next #42
char #42 width 980 height 45 depth 2405 next #58
char #58 width 1180 height 45 depth 3005

# Pieces, each 0.6 quad tall; repeaters 0.3.
char #64 width 830 height 45 depth 555     # ( top
char #65 width 830 height 45 depth 555     # ( bottom
char #66 width 830 height 45 depth 255     # ( repeater
char #67 width 830 height 45 depth 555     # ) top
char #68 width 830 height 45 depth 555     # ) bottom
char #69 width 830 height 45 depth 255     # ) repeater
char #70 width 600 height 45 depth 555     # [ top
char #71 width 600 height 45 depth 555     # [ bottom
char #72 width 600 height 45 depth 255     # [ repeater
char #73 width 600 height 45 depth 555     # ] top
char #74 width 600 height 45 depth 555     # ] bottom
char #75 width 600 height 45 depth 255     # ] repeater
char #80 width 820 height 45 depth 555     # { top
char #81 width 820 height 45 depth 555     # { middle
char #82 width 820 height 45 depth 555     # { bottom
char #83 width 820 height 45 depth 555     # } top
char #84 width 820 height 45 depth 555     # } middle
char #85 width 820 height 45 depth 555     # } bottom
char #86 width 820 height 45 depth 255     # brace repeater
char #87 width 300 height 45 depth 255     # | repeater
char #88 width 1050 height 45 depth 555    # radical top, with the rule's start
char #89 width 1050 height 45 depth 555    # radical bottom, the hook
char #90 width 1050 height 45 depth 255    # radical repeater

# Large operators: the text size hangs one quad, the display size 1.4
# (the integral 1.1 and 2.2, with italic corrections for its upper limit).
char #96 width 1040 height 45 depth 955 next #97    # sum
char #97 width 1420 height 45 depth 1355
char #98 width 940 height 45 depth 955 next #99     # prod
char #99 width 1280 height 45 depth 1355
char #100 width 420 height 45 depth 1055 italic 380 next #101   # int
char #101 width 560 height 45 depth 2155 italic 560
