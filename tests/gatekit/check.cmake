# check tests
