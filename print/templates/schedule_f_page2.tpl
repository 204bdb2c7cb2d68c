template schedule_f_page2 sections 1
# Schedule F page 2 of one farm that uses the accrual method: Part III. Whole dollars
# from the stored "F010" instance in the screen buffer, worked out again before it
# prints. Format: docs/templates.md.
picture money "##,###,##0.-"

section 0 page
|Schedule F (Form 1040) 1991                                               Page 2
|
|Name of proprietor                                       Social security number
|_______________________________________________________  ___________
  n 21
  n 10
|Farm _____________________________________________
  f 155
|
|Part III  Farm Income -- Accrual Method
|37  Sales of livestock, produce, grains, other products .  37 ____________
  F 60 money
|38a Cooperative distributions ____________ Taxable ...... 38b ____________
  F 71
  F 61
|39a Agricultural program pay. ____________ Taxable ...... 39b ____________
  F 72
  F 62
|40a CCC loans reported under election ................... 40a ____________
  F 63
|40b CCC loans forfeited, repaid ____________ Taxable .... 40c ____________
  F 73
  F 64
|41  Crop insurance proceeds .............................  41 ____________
  F 65
|42  Machine work (custom hire) income ...................  42 ____________
  F 66
|43  Other income, including fuel tax credit or refund ...  43 ____________
  F 67
|44  Add lines 37 through 43 .............................  44 ____________
  F 68 zero
|45  Inventory of livestock, produce, grains: year start .  45 ____________
  F 75
|46  Cost of livestock, produce, grains bought in 1991 ...  46 ____________
  F 76
|47  Add lines 45 and 46 .................................  47 ____________
  F 77
|48  Inventory of livestock, produce, grains: year end ...  48 ____________
  F 78
|49  Cost of the items sold: line 47 less line 48 ........  49 ____________
  F 69
|50  Gross income: line 44 less 49 (to page 1, line 11) ..  50 ____________
  F 70 zero
