template form1040_page2 sections 3
# Form 1040 page 2, on the same grid as page 1 (docs/form1040_print.md): tax computation
# (lines 32 to 40); credits, other taxes, payments, refund or amount owed (41 to 65); the
# signatures and the paid preparer's block. Work text places are those the print routine
# fills (print/routines_1040.cpp). Format: docs/templates.md.
picture money "#,###,###,###-"
picture count "###"

section 0 tax
|Form 1040 (1991)                                            Page 2
|
|Tax      32 Amount from line 31 (adjusted gross income) 32 ______________
  F 0 money
|Compu-  33a _ You 65 or over _ blind  _ Spouse 65+ _ blind ..... 33a ___
  w 0 width=1
  w 1 width=1
  w 2 width=1
  w 3 width=1
  F 1 count
|tation    b Someone can claim you as a dependent  _
  w 4 width=1
|          c Separate return, spouse itemizes; dual-status  _
  w 5 width=1
|         34 Itemized or standard deduction  __ ........ 34 ______________
  w 6 width=2
  F 13 money
|         35 Line 32 less line 34 ...................... 35 ______________
  F 4
|         36 Exemptions ($2,150 each on line 6e) ....... 36 ______________
  F 5
|         37 Taxable income (line 35 less line 36) ..... 37 ______________
  F 6
|         38 Tax: _ Table _ Schedules _ Sch. D _ 8615 .. 38 ______________
  w 8 width=1
  w 9 width=1
  w 10 width=1
  w 11 width=1
  F 7
|         39 Additional taxes: _ Form 4970 _ Form 4972 . 39 ______________
  w 12 width=1
  w 13 width=1
  F 14
|         40 Add lines 38 and 39 ....................... 40 ______________
  F 15

section 1 credits_payments
|
|Credits  41 Child care credit ...___ 41 ______________
  f 50 width=3
  F 20 money
|         42 Elderly, disabled ...___ 42 ______________
  f 53 width=3
  F 21
|         43 Foreign tax credit ..... 43 ______________
  F 22
|         44 Other credits: _ Form 3800 _ Form 8396
  w 14 width=1
  w 15 width=1
|            _ 8801 _ Form ____ ..... 44 ______________
  w 16 width=1
  w 17 width=1
  f 56 width=4
  F 23
|         45 Total credits ...._________________________ 45 ______________
  w 30 width=25
  F 32
|         46 Line 40 less line 45 (not less than 0) .... 46 ______________
  F 33
|
|Other    47 Self-employment tax (Schedule SE) ......... 47 ______________
  F 34
|Taxes    48 Alternative minimum tax (Form 6251) ....... 48 ______________
  F 35
|         49 Recapture: _ 4255 _ 8611 _ 8828 ........... 49 ______________
  w 18 width=1
  w 19 width=1
  w 20 width=1
  F 36
|         50 Social security/Medicare tax on tips .____  50 ______________
  w 68 width=4
  F 37
|         51 Tax on an IRA or retirement plan (5329) ... 51 ______________
  F 38
|         52 Advance earned income credit (W-2) ........ 52 ______________
  F 40
|         53 Total tax _______________________ ......... 53 ______________
  f 20 width=23
  F 39
|
|Payments 54 Tax withheld (1099 _) .. 54 ______________
  w 21 width=1
  F 41 money
|         55 1991 estimated payments  55 ______________
  F 42
|         56 Earned income credit ... 56 ______________
  F 43
|         57 Paid with Form 4868 .... 57 ______________
  F 44
|         58 Excess SS/RRTA withheld  58 ______________
  F 45
|         59 Other: _ 2439 _ 4136 ... 59 ______________
  w 22 width=1
  w 23 width=1
  F 46
|         60 Total payments (54 to 59) .________________ 60 ______________
  w 112 width=16
  F 51
|
|Refund   61 Amount overpaid (line 60 less line 53) .... 61 ______________
  F 52
|or       62 Refunded to you ........................... 62 ______________
  F 53
|Amount   63 Applied to 1992 est. tax 63 ______________
  F 54
|You Owe  64 Amount you owe (line 53 less line 60) ..... 64 ______________
  F 55
|         65 Estimated tax penalty .. 65 ______________
  F 56

section 2 signatures
|
|Sign     Under penalties of perjury, I declare that I have examined this
|Here     return and that, as far as I know, it is true and complete.
|         Your signature               Date      Your occupation
|  ___________________________________ ________  _________________________
  w 30 width=35
  w 135 width=8
  a 280 width=25
|         Spouse's signature (joint)   Date      Spouse's occupation
|  ___________________________________ ________  _________________________
  w 65 width=35
  w 185 width=8
  w 160 width=25
|  ___________________________________
  w 100 width=35
|
|Paid     Preparer's signature         Date      Self-empl. Preparer's SSN
|Preparer _________________________    ________      _      ____________
  d 114 width=25
  w 150 width=8
  w 24 width=1
  d 139 width=12
|Use Only Firm's name (or yours if self-employed), address  E.I. number
|         ______________________________                    __________
  d 2 width=30
  d 92 width=10
|         ______________________________
  d 32 width=30
