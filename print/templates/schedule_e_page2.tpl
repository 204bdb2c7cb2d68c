template schedule_e_page2 sections 6
# Schedule E page 2: Part II (partnerships and S corporations, "E030"), Part III
# (estates and trusts, "E040"), Parts IV and V (REMICs and the summary, "E050"), each
# printed from the screen buffer. w 10j is partnership j's P/S letter, w 10j+1, +4, +7
# its YES/NO answers. Format: docs/templates.md.
picture money "##,###,##0.-"
picture page "#0"

section 0 heading
|SCHEDULE E       Supplemental Income and Loss                         1991
|(Form 1040)  (From rents, royalties, partnerships, estates, trusts,
|             REMICs, etc.)  Attach to Form 1040 or Form 1041.
|Name(s) shown on return                                Your social security no.
|_______________________________________________________   ___________
  n 21
  n 10
section 1 continued
|Schedule E (Form 1040) 1991, continued                                Page __
  F 0 page
|Name(s) shown on return                                Your social security no.
|_______________________________________________________   ___________
  n 21
  n 10
section 2 partnerships
|Part II   Income or Loss From Partnerships and S Corporations
|    (a) Name                          (b) (c) (d) Employer  At risk?
|                                      P/S Foreign ID no.    (e) all  (f) some
| A  ________________________________   _  ___ __________     ___      ___
  f 20
  w 0
  w 1
  f 52
  w 4
  w 7
| B  ________________________________   _  ___ __________     ___      ___
  f 66
  w 10
  w 11
  f 98
  w 14
  w 17
| C  ________________________________   _  ___ __________     ___      ___
  f 112
  w 20
  w 21
  f 144
  w 24
  w 27
| D  ________________________________   _  ___ __________     ___      ___
  f 158
  w 30
  w 31
  f 190
  w 34
  w 37
| E  ________________________________   _  ___ __________     ___      ___
  f 204
  w 40
  w 41
  f 236
  w 44
  w 47
|    (g) Passive  (h) Passive  (i) Nonpass. (j) Sec. 179 (k) Nonpassive
|    loss allowed income       loss         deduction    income
| A  ____________ ____________ ____________ ____________ ____________
  F 1 money
  F 7
  F 13
  F 19
  F 25
| B  ____________ ____________ ____________ ____________ ____________
  F 2
  F 8
  F 14
  F 20
  F 26
| C  ____________ ____________ ____________ ____________ ____________
  F 3
  F 9
  F 15
  F 21
  F 27
| D  ____________ ____________ ____________ ____________ ____________
  F 4
  F 10
  F 16
  F 22
  F 28
| E  ____________ ____________ ____________ ____________ ____________
  F 5
  F 11
  F 17
  F 23
  F 29
|Tot ____________ ____________ ____________ ____________ ____________
  F 6
  F 12
  F 18
  F 24
  F 30
|    Income: columns (h) and (k) of the totals .................... ____________
  F 31
|    Losses: columns (g), (i) and (j) of the totals ............... ____________
  F 32
|    Total partnership and S corporation income or (loss) ......... ____________
  F 33 zero
section 3 estates
|Part III  Income or Loss From Estates and Trusts
|    (a) Name                              (b) Employer ID no.
| A  ________________________________      __________
  f 20
  f 52
| B  ________________________________      __________
  f 66
  f 98
| C  ________________________________      __________
  f 112
  f 144
|    (c) Passive  (d) Passive  (e) Deduction(f) Other
|    loss allowed income       or loss      income
| A  ____________ ____________ ____________ ____________
  F 1 money
  F 7
  F 13
  F 19
| B  ____________ ____________ ____________ ____________
  F 2
  F 8
  F 14
  F 20
| C  ____________ ____________ ____________ ____________
  F 3
  F 9
  F 15
  F 21
|Tot ____________ ____________ ____________ ____________
  F 6
  F 12
  F 18
  F 24
|    Income: columns (d) and (f) of the totals .................... ____________
  F 25
|    Losses: columns (c) and (e) of the totals .................... ____________
  F 26
|    Total estate and trust income or (loss) ...................... ____________
  F 27 zero
section 4 remics_summary
|Part IV   Income or Loss From Real Estate Mortgage Investment Conduits (REMICs)
|    (a) Name         (b) Employer (c) Excess   (d) Taxable  (e) Income from
|                     ID no.       inclusion    income (loss)Schedules Q
|    _______________  __________   ____________ ____________ ____________
  f 20
  f 35
  F 1 money
  F 2
  F 3
|    Columns (d) and (e) combined ................................. ____________
  F 4
|Part V    Summary
|    Net farm rental income or (loss) from Form 4835 .............. ____________
  F 5
|    Total income or (loss): Part I line 26, Parts II, III and IV and the farm
|    rental income. Enter here and on Form 1040, line 18 .......... ____________
  F 15 zero
|    Reconciliation of farming and fishing income: your share of the gross
|    farming and fishing income reported in Parts II and III ...... ____________
  F 16
section 5 foot
|For Paperwork Reduction Act Notice, see Form 1040 instructions.
|                                                    Schedule E (Form 1040) 1991
