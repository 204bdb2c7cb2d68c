template form4562_page2 sections 2
# Form 4562 page 2 of one business. Section 0: Part V section A, the listed property
# of the stored "4562B" instance in the screen buffer, with the answers of line 22 in
# w 0 .. 5. Section 1: Part V sections B and C and Part VI, the vehicles and the
# amortization of the stored "4562C" instance, the answers of lines 31 to 38 in w 6 .. 74.
# Whole dollars, miles, the business use in hundredths. Format: docs/templates.md.
picture money "##,###,##0.-"
picture percent "##0.00-"
picture miles "###,###-"

section 0 listed
|Form 4562 (1991)                                                          Page 2
|Part V   Listed Property: automobiles, certain other vehicles, cellular
|         telephones, computers, property used for entertainment, recreation
|         or amusement
|Section A -- Depreciation
|22 Evidence to support the business use claimed? ___  Is it written? ___
  w 0
  w 3
|   (a) Type of property     (b) Placed  (c) Business  (d) Cost or   (e) Basis
|       (f) Period  (g) Method/Conv.      (h) Depreciation   (i) Sec. 179 cost
|23 Property used more than 50% in a qualified business use:
|   __________________       ______   _______   ____________  ____________
  f 10
  f 120
  F 1 percent
  F 7 money
  F 13
|         ____     ____________          ____________       ____________
  f 170
  f 200
  F 20
  F 30
|   __________________       ______   _______   ____________  ____________
  f 28
  f 128
  F 2 percent
  F 8 money
  F 14
|         ____     ____________          ____________       ____________
  f 174
  f 212
  F 21
  F 31
|   __________________       ______   _______   ____________  ____________
  f 46
  f 136
  F 3 percent
  F 9 money
  F 15
|         ____     ____________          ____________       ____________
  f 178
  f 224
  F 22
  F 32
|24 Property used 50% or less in a qualified business use:
|   __________________       ______   _______   ____________  ____________
  f 64
  f 144
  F 4 percent
  F 10 money
  F 16
|         ____     ____________          ____________
  f 182
  f 236
  F 23
|   __________________       ______   _______   ____________  ____________
  f 82
  f 152
  F 5 percent
  F 11 money
  F 17
|         ____     ____________          ____________
  f 186
  f 248
  F 24
|   __________________       ______   _______   ____________  ____________
  f 100
  f 160
  F 6 percent
  F 12 money
  F 18
|         ____     ____________          ____________
  f 190
  f 260
  F 25
|25 Total of column (h): enter on line 19 ................  25 ____________
  F 40 money zero
|26 Total of column (i): enter on line 7 .................  26 ____________
  F 41 zero

section 1 vehicles
|Section B -- Information Regarding Use of Vehicles
|                         (a)      (b)      (c)      (d)      (e)      (f)
|27 Business miles       ________ ________ ________ ________ ________ ________
  F 2 miles
  F 6
  F 10
  F 14
  F 18
  F 22
|28 Commuting miles      ________ ________ ________ ________ ________ ________
  F 3 miles
  F 7
  F 11
  F 15
  F 19
  F 23
|29 Other personal miles ________ ________ ________ ________ ________ ________
  F 4 miles
  F 8
  F 12
  F 16
  F 20
  F 24
|30 Total miles driven   ________ ________ ________ ________ ________ ________
  F 1 miles
  F 5
  F 9
  F 13
  F 17
  F 21
|31 Available for personal use during off-duty hours?
|                             ___      ___      ___      ___      ___      ___
  w 6
  w 9
  w 12
  w 15
  w 18
  w 21
|32 Used mostly by a more than 5% owner or related person?
|                             ___      ___      ___      ___      ___      ___
  w 24
  w 27
  w 30
  w 33
  w 36
  w 39
|33 Is another vehicle available for personal use?
|                             ___      ___      ___      ___      ___      ___
  w 42
  w 45
  w 48
  w 51
  w 54
  w 57
|Section C -- Questions for Employers Who Provide Vehicles
|34 Written policy forbids all personal use, commuting too? ........... ___
  w 60
|35 Written policy forbids personal use except commuting? ............. ___
  w 63
|36 Is all use by employees treated as personal use? .................. ___
  w 66
|37 More than five vehicles, with their use information? .............. ___
  w 69
|38 Are the qualified automobile demonstration rules met? ............. ___
  w 72
|Part VI  Amortization
|   (a) Description of costs       (b) Begins  (c) Amount    (d) Code sec.
|                                  (e) Period or %           (f) Amortization
|39 ______________________________  ______  ____________  __________
  f 30
  f 90
  F 45 money
  f 110
|                                  ______                    ____________
  f 130
  F 47
|39 ______________________________  ______  ____________  __________
  f 60
  f 96
  F 46
  f 120
|                                  ______                    ____________
  f 136
  F 48
|40 Amortization of costs that began before 1991 .........  40 ____________
  F 49
|41 Total amortization: lines 39 and 40 ..................  41 ____________
  F 50 zero
