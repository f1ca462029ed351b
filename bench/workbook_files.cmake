add_bench(workbook_files spreadsheet)
