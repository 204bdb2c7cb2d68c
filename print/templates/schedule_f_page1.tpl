template schedule_f_page1 sections 3
# Schedule F page 1 of one farm: its heading, Parts I and II and line 36. Whole dollars
# from the stored "F010" instance in the screen buffer, worked out again before it prints;
# the marks of the method and of lines 8c and 36 and the answers of E and F from the work
# text (w 0 .. 13). Section 1 says that the farm continues on page 2 (accrual method),
# section 2 is the foot. Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|SCHEDULE F                  Profit or Loss From Farming                     1991
|(Form 1040)            Attach to Form 1040, Form 1041 or Form 1065.
|
|Name of proprietor                                       Social security number
|_______________________________________________________  ___________
  n 21
  n 10
|Farm _____________________________________________
  f 155
|A Principal product ______________________________  B Activity code ___
  f 20
  f 50
|C Method: (1) Cash _  (2) Accrual _        D Employer ID number __________
  w 0
  w 1
  f 53
|E Did you materially participate in the farm in 1991? ........... ___
  w 2
|  Did you elect in a prior year to report CCC loans as income? .. ___
  w 5
|F Do you deduct preproductive period expenses? .................. ___
  w 8
|Part I    Farm Income -- Cash Method
| 1  Sales of livestock and other items bought for resale    1 ____________
  F 13 money
| 2  Cost or other basis of the items of line 1 ..........   2 ____________
  F 14
| 3  Line 1 less line 2 ..................................   3 ____________
  F 1
| 4  Sales of livestock, produce, grains, products raised    4 ____________
  F 2
| 5a Cooperative distributions ____________ Taxable ......  5b ____________
  F 15
  F 3
| 6a Agricultural program pay. ____________ Taxable ......  6b ____________
  F 16
  F 4
| 7a CCC loans reported under election ...................  7a ____________
  F 5
| 7b CCC loans forfeited, repaid ____________ Taxable ....  7c ____________
  F 17
  F 6
| 8a Crop insurance received ____________ Taxable ........  8b ____________
  F 18
  F 7
| 8c Deferral to 1992 elected _ 8d Deferred from 1990 ....  8d ____________
  w 11
  F 8
| 9  Machine work (custom hire) income ...................   9 ____________
  F 9
|10  Other income, including fuel tax credit or refund ...  10 ____________
  F 10
|11  Gross income (accrual method: page 2, line 50) ......  11 ____________
  F 12 zero
|Part II   Farm Expenses
|12 Car and truck ........ ____________  23 Labor hired ............ ____________
  F 19
  F 31
|13 Chemicals ............ ____________  24 Pension, profit-sharing  ____________
  F 20
  F 32
|14 Conservation ......... ____________  25a Rent: vehicles, equip.  ____________
  F 21
  F 33
|15 Depreciation, sec 179  ____________  25b Rent: land, animals ... ____________
  F 22
  F 34
|16 Employee benefits .... ____________  26 Repairs, maintenance ... ____________
  F 23
  F 35
|17 Feed purchased ....... ____________  27 Seeds and plants ....... ____________
  F 24
  F 36
|18 Fertilizers and lime . ____________  28 Storage, warehousing ... ____________
  F 25
  F 37
|19 Freight, trucking .... ____________  29 Supplies purchased ..... ____________
  F 26
  F 38
|20 Gasoline, fuel, oil .. ____________  30 Taxes .................. ____________
  F 27
  F 39
|21 Insurance ............ ____________  31 Utilities .............. ____________
  F 28
  F 40
|22a Mortgage interest ... ____________  32 Veterinary, medicine ... ____________
  F 29
  F 41
|22b Other interest ...... ____________
  F 30
|33 Other expenses:
|   __________________ .... ____________    __________________ .... ____________
  f 200
  F 42
  f 218
  F 43
|   __________________ .... ____________    __________________ .... ____________
  f 236
  F 44
  f 254
  F 45
|   __________________ .... ____________    __________________ .... ____________
  f 272
  F 46
  f 290
  F 47
|   __________________ .... ____________    __________________ .... ____________
  f 308
  F 48
  f 326
  F 80
|34 Total expenses: lines 12 through 33 ..................  34 ____________
  F 49 zero
|   Line 11 less line 34 .................................     ____________
  F 52 zero
|   Part of the loss not allowed (at-risk, passive rules)      ____________
  F 53
|35 Net farm profit or (loss): Form 1040 line 19, Sch. SE   35 ____________
  F 54 zero
|36 With a loss: 36a _ All investment is at risk   36b _ Some is not at risk
  w 12
  w 13

section 1 continued
|           Schedule F continues on page 2 (Part III, accrual method).

section 2 foot
|
|For Paperwork Reduction Act Notice, see Form 1040 instructions.   Sch. F 1991
