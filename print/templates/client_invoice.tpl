template client_invoice sections 1
# The invoice to the client for the preparation of the return: the client's name and
# address from the taxpayer record, the fee and charges in whole dollars and the
# notes from the screen buffer, the date of the run in w 0.
# Format: docs/templates.md.
picture dollars "##,###,##0.-"

section 0 page
|INVOICE                                                 Date ________
  w 0
|For the preparation of the 1991 income tax return
|
|To
|   _____________________________________________
  a 30
|   _____________________________________________
  a 75
|   ___________________________________
  a 155
|
|Social security no. ___________
  a 190
|
|Description                                                      Amount
|
|Preparation of the tax return ............................... ____________
  F 20 dollars
|______________________________ .............................. ____________
  f 200
  F 21
|______________________________ .............................. ____________
  f 230
  F 22
|______________________________ .............................. ____________
  f 260
  F 23
|______________________________ .............................. ____________
  f 290
  F 24
|                                                              ------------
|Total due ................................................... ____________
  F 29 zero
|
|Notes
|   ___________________________________
  f 10
|   ___________________________________
  f 45
|   ___________________________________
  f 80
|   ___________________________________
  f 115
|   ___________________________________
  f 150
|
|Thank you.  Please keep this invoice with your copy of the return.
