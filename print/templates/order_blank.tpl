template order_blank sections 1
# Placeholder: being written.
section 0
|placeholder 0
