template exception_report sections 3
# Placeholder: being written.
section 0
|placeholder 0
section 1
|placeholder 1
section 2
|placeholder 2
