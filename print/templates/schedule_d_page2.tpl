template schedule_d_page2 sections 1
# Schedule D page 2: Parts III to V and the reconciliation of Forms 1099-B from
# the summary pages ("D030") in the screen buffer; the statement box from the work
# text at 0.
# Format: docs/templates.md.
picture money "#,###,###,##0.-"
picture col "##,###,##0-"

section 0 page
|Schedule D (Form 1040) 1991                                             Page 2
|
|Part III  Summary of Parts I and II
|17  Combine lines 7 and 16 .................................... _______________
  F 1 money zero
|18  A loss on line 17, up to $3,000 ($1,500 if separate) ...... _______________
  F 2
|Part IV   Tax Computation Using Maximum Capital Gains Rate
|19  Taxable income from Form 1040, line 37 .................... _______________
  F 60
|20  The smaller of line 16 or line 17 ......................... _______________
  F 61
|21  Subtract line 20 from line 19 ............................. _______________
  F 62
|22  $20,350 single; $34,000 joint, widow(er); $17,000 separate;  _______________
  F 63
|    $27,300 head of household
|23  The greater of line 21 or line 22 ......................... _______________
  F 64
|24  Subtract line 23 from line 19 ............................. _______________
  F 65
|25  Tax on line 23 (Tax Table or Tax Rate Schedules) .......... _______________
  F 66
|26  Multiply line 24 by 28% (.28) ............................. _______________
  F 67
|27  Add lines 25 and 26 (Form 1040, line 38) .................. _______________
  F 68
|Part V    Capital Loss Carryovers From 1991 to 1992
|28  Form 1040, line 35 (a loss in parentheses) ................ _______________
  F 20
|29  Loss from line 18 as a positive amount .................... _______________
  F 21
|30  Combine lines 28 and 29; if zero or less, enter -0- ....... _______________
  F 23
|31  The smaller of line 29 or line 30 ......................... _______________
  F 24
|32  Loss from line 7 as a positive amount ..................... _______________
  F 25
|33  Gain, if any, from line 16 ................................ _______________
  F 26
|34  Amount from line 31 ....................................... _______________
  F 27
|35  Add lines 33 and 34 ....................................... _______________
  F 28
|36  Short-term carryover to 1992: line 32 less line 35 ........ _______________
  F 29
|37  Loss from line 16 as a positive amount .................... _______________
  F 30
|38  Gain, if any, from line 7 ................................. _______________
  F 31
|39  Amount from line 31 ....................................... _______________
  F 32
|40  Amount from line 32 ....................................... _______________
  F 33
|41  Subtract line 40 from line 39; if zero or less, enter -0- . _______________
  F 34
|42  Add lines 38 and 41 ....................................... _______________
  F 35
|43  Long-term carryover to 1992: line 37 less line 42 ......... _______________
  F 36
|
|Reconciliation of Forms 1099-B
|    Total of the sales prices on Forms 1099-B and 1099-S ...... _______________
  F 40
|    Difference ................................................ _______________
  F 41
|    __________________________________________________
  f 20
|    __________________________________________________
  f 70
|    Difference ................................................ _______________
  F 42
|    __________________________________________________
  f 120
|    __________________________________________________
  f 170
|    Total ..................................................... _______________
  F 49
|    A statement explaining the differences is attached ............ _
  w 0
