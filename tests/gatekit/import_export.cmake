# import and export tests
