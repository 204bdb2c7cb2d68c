template form2106_page2 sections 1
# Form 2106 page 2 of one owner: Part II, vehicle expenses of the two vehicles. The
# routine writes the answers as YES/NO at w 0 (line 19), w 3 (line 20, N/A when
# unanswered), w 6 (line 21a) and w 9 (line 21b). Format: docs/templates.md.
picture money "##,###,##0.-"
picture percent "##0.00-"

section 0 page
|Form 2106 (1991)                                                       Page 2
|_______________________________________________________   ___________
  n 21
  n 10
|Part II  Vehicle Expenses
|Section A.--General Information                   (a) Vehicle 1 (b) Vehicle 2
|12  Date placed in service (MMDDYY) ............. 12       ______        ______
  f 20
  f 30
|13  Total miles driven during 1991 ............  13 ____________  ____________
  F 41 "###,###,##0-"
  F 51
|14  Business miles included on line 13 ........  14 ____________  ____________
  F 42
  F 52
|15  Percent of business use .................... 15      _______ %     _______ %
  F 43 percent
  F 53
|16  Average daily round trip commuting miles ..  16 ____________  ____________
  F 44 "###,###,##0-"
  F 54
|17  Commuting miles included on line 13 .......  17 ____________  ____________
  F 45
  F 55
|18  Other personal miles ......................  18 ____________  ____________
  F 46
  F 56
|19  Another vehicle available for personal purposes? ........ ___
  w 0 width=3
|20  Employer-provided vehicle: personal use off duty permitted? ___
  w 3 width=3
|21a Evidence to support your deduction? ...................... ___
  w 6 width=3
|21b If "Yes," is the evidence written? ....................... ___
  w 9 width=3
|Section B.--Standard Mileage Rate
|22  Business miles times 27.5 cents (.275) ....  22               ____________
  F 17 money
|Section C.--Actual Expenses
|23  Gasoline, oil, repairs, insurance, etc. ...  23 ____________  ____________
  F 61 money
  F 71
|24a Vehicle rentals ........................... 24a ____________  ____________
  F 62 money
  F 72
|24b Inclusion amount .......................... 24b ____________  ____________
  F 63 money
  F 73
|24c Line 24a less line 24b .................... 24c ____________  ____________
  F 68 money
  F 78
|25  Value of employer-provided vehicle ........  25 ____________  ____________
  F 69 money
  F 79
|26  Lines 23, 24c and 25 ......................  26 ____________  ____________
  F 64 money
  F 74
|27  Line 26 times the line 15 percentage ......  27 ____________  ____________
  F 65 money
  F 75
|28  Depreciation (line 38 below) ..............  28 ____________  ____________
  F 66 money
  F 76
|29  Lines 27 and 28: line 1 ...................  29 ____________  ____________
  F 67 money
  F 77
|Section D.--Depreciation of Vehicles
|30  Cost or other basis .......................  30 ____________  ____________
  F 80 money
  F 90
|31  Section 179 deduction .....................  31 ____________  ____________
  F 81 money
  F 91
|32  Line 30 times line 15, less line 31 .......  32 ____________  ____________
  F 82 money
  F 92
|33  Method and percentage ____________ ...... 33      _______ %     _______ %
  f 40
  F 83 percent
  F 93
|    (vehicle 2) ____________
  f 52
|34  Line 32 times the line 33 percentage ......  34 ____________  ____________
  F 84 money
  F 94
|35  Lines 31 and 34 ...........................  35 ____________  ____________
  F 85 money
  F 95
|36  Limitation amount from the table ..........  36 ____________  ____________
  F 86 money
  F 96
|37  Line 36 times the line 15 percentage ......  37 ____________  ____________
  F 87 money
  F 97
|38  Smaller of line 35 or line 37: line 28 ....  38 ____________  ____________
  F 89 money
  F 99
