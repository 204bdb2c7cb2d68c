template order_blank sections 1
# The order form for copies and updates of the program, printed from the order
# blank screens: the instance in the screen buffer (amounts in cents), the date of
# the run in w 50, the state in w 0, the payment mark in w 2..5, the diskette mark
# in w 6..7, the card number in w 150 and the signature line in w 99.
# Format: docs/templates.md.
picture count "##0"
picture cents "###,##0.00-"

section 0 page
|ORDER FORM                                              Date ________
  w 50
|Copies and updates of TAXDESK, sent by mail on diskettes
|
|Ship to
|  Name       ___________________________________
  f 20
|  Address    ___________________________________
  f 55
|  City       _________________________  State __  ZIP __________
  f 90
  w 0 width=2
  f 115
|  Telephone  ______________
  f 125
|
|Item                                          Price Quantity       Amount
|
|TAXDESK 1991, program and user's manual ..... 49.00     ___    ___________
  F 0 count
  F 10 cents
|Update for tax year 1992 .................... 29.00     ___    ___________
  F 1 count
  F 11 cents
|Extra copy of the user's manual ............. 15.00     ___    ___________
  F 2 count
  F 12 cents
|Laser forms file for Form 1040 .............. 19.00     ___    ___________
  F 3 count
  F 13 cents
|Licence for one more PC in the same office .. 25.00     ___    ___________
  F 4 count
  F 14 cents
|
|Diskettes:  _ 5 1/4 inch   _ 3 1/2 inch
  w 6
  w 7
|
|Total of the items ........................................... ___________
  F 15 cents zero
|Shipping and handling ........................................ ___________
  F 16
|Sales tax, 6.25 % of the items when shipped to IL ............ ___________
  F 17
|Total of the order ........................................... ___________
  F 18 zero
|
|Payment:  _ check   _ money order   _ payment card   _ purchase order
  w 2
  w 3
  w 4
  w 5
|Card number ____________________   Expires (MM/YY) _____
  w 150
  f 160
|
|Signature _______________________________________________
  w 99
|
|Mail this form with the payment; checks payable to TAXDESK.
