// libxlsxwriter, opened when the first workbook is written.
#include <xlsxwriter.h>

#include "platform/vb/LazyLibrary.h"

namespace {
// One object serves all the wrappers below, so they share a single library handle and a single
// error text. The number in the file name is the library's binary interface version. It has to
// agree with the xlsxwriter.h used to compile, because the wrappers take their types from that
// header while the functions are found by name alone, with nothing to check that the signatures
// match.
vb::LazyLibrary lazyXlsx("libxlsxwriter.so.4");
}  // namespace

// Each entry gives the library object, the name, the parameters and the arguments passed on;
// functions add a return type and a last value, the result when the call cannot be forwarded.
// Those values read as failures to the caller: null for pointers, an error code other than
// LXW_NO_ERROR for the rest. Procedures have no way to report one, but Workbook::Save stops at a
// null workbook_new, before reaching them. lxw_strerror falls back to the loader's own message;
// the cast only satisfies its return type, and the text must not be modified.
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_align, (lxw_format * format, uint8_t alignment),
                   (format, alignment))
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_bg_color, (lxw_format * format, lxw_color_t color),
                   (format, color))
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_bold, (lxw_format * format), (format))
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_border, (lxw_format * format, uint8_t style),
                   (format, style))
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_font_color, (lxw_format * format, lxw_color_t color),
                   (format, color))
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_font_size, (lxw_format * format, double size),
                   (format, size))
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_num_format, (lxw_format * format, const char* num_format),
                   (format, num_format))
ORV_LAZY_PROCEDURE(lazyXlsx, format_set_pattern, (lxw_format * format, uint8_t index),
                   (format, index))
ORV_LAZY_FUNCTION(lazyXlsx, char*, lxw_strerror, (lxw_error error_num), (error_num),
                  const_cast<char*>(lazyXlsx.errorText()))
ORV_LAZY_FUNCTION(lazyXlsx, lxw_format*, workbook_add_format, (lxw_workbook * workbook), (workbook),
                  nullptr)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_worksheet*, workbook_add_worksheet,
                  (lxw_workbook * workbook, const char* sheetname), (workbook, sheetname), nullptr)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, workbook_close, (lxw_workbook * workbook), (workbook),
                  LXW_ERROR_MEMORY_MALLOC_FAILED)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_workbook*, workbook_new, (const char* filename), (filename),
                  nullptr)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, worksheet_repeat_rows,
                  (lxw_worksheet * worksheet, lxw_row_t first_row, lxw_row_t last_row),
                  (worksheet, first_row, last_row), LXW_ERROR_MEMORY_MALLOC_FAILED)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, worksheet_set_column,
                  (lxw_worksheet * worksheet, lxw_col_t first_col, lxw_col_t last_col, double width,
                   lxw_format* format),
                  (worksheet, first_col, last_col, width, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
ORV_LAZY_PROCEDURE(lazyXlsx, worksheet_set_landscape, (lxw_worksheet * worksheet), (worksheet))
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, worksheet_write_blank,
                  (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format),
                  (worksheet, row, col, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, worksheet_write_boolean,
                  (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, int value,
                   lxw_format* format),
                  (worksheet, row, col, value, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, worksheet_write_datetime,
                  (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, lxw_datetime* datetime,
                   lxw_format* format),
                  (worksheet, row, col, datetime, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, worksheet_write_number,
                  (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, double number,
                   lxw_format* format),
                  (worksheet, row, col, number, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
ORV_LAZY_FUNCTION(lazyXlsx, lxw_error, worksheet_write_string,
                  (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                   lxw_format* format),
                  (worksheet, row, col, string, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
