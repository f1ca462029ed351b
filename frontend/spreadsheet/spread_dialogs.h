// The spreadsheet screen's own dialogs: alignment, number format, sort, find and replace, page setup
// and print. Each shows what the selection has now and hands back what the user chose; the screen
// applies it to the workbook.
#ifndef FRONTEND_SPREADSHEET_SPREAD_DIALOGS_H
#define FRONTEND_SPREADSHEET_SPREAD_DIALOGS_H

#include "screens/help_pages.h"
#include "screens/main_screen.h"
#include "spreadsheet/sheet_pages.h"
#include "spreadsheet/workbook.h"

#include <QPageLayout>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace frontend {

inline constexpr int SpreadsheetHelpContext = HelpContext::Spreadsheet;

class AlignmentDialog final : public ModalDialog {
    Q_OBJECT
  public:
    AlignmentDialog(const ScreenContext& context, const spreadsheet::CellFormat& current, QWidget* parent);
    // Sets the chosen alignment in a format.
    void apply(spreadsheet::CellFormat& format) const;

  private:
    QButtonGroup* horizontal_;
    QButtonGroup* vertical_;
    QCheckBox* wrap_;
};

class NumberFormatDialog final : public ModalDialog {
    Q_OBJECT
  public:
    NumberFormatDialog(const ScreenContext& context, const QString& current, QWidget* parent);
    // The chosen format code; empty for General.
    QString code() const;

  private:
    QListWidget* list_;
    QLineEdit* code_;
};

class SortDialog final : public ModalDialog {
    Q_OBJECT
  public:
    // Offers the range's columns as keys.
    SortDialog(const ScreenContext& context, const spreadsheet::CellRange& range, QWidget* parent);
    std::vector<spreadsheet::SortKey> keys() const;

  private:
    spreadsheet::CellRange range_;
    QComboBox* firstKey_;
    QComboBox* secondKey_;
    QCheckBox* firstDescending_;
    QCheckBox* secondDescending_;
};

// Find and Replace in one dialog that stays open while the user steps from cell to cell. What the
// buttons do is the screen's: `findNext` moves to the next cell and says whether there was one;
// `replace` replaces in the current cell and finds the next; `replaceAll` returns the count.
class FindDialog final : public ModalDialog {
    Q_OBJECT
  public:
    struct Actions {
        std::function<bool(const spreadsheet::FindOptions&)> findNext;
        std::function<void(const spreadsheet::FindOptions&, const QString&)> replace;
        std::function<int(const spreadsheet::FindOptions&, const QString&)> replaceAll;
    };
    FindDialog(const ScreenContext& context, bool withReplace, Actions actions, QWidget* parent);
    spreadsheet::FindOptions options() const;

  private:
    Actions actions_;
    QLineEdit* find_;
    QLineEdit* replaceWith_;
    QCheckBox* matchCase_;
    QCheckBox* wholeCell_;
    QCheckBox* inValues_;
};

// Page setup of the sheet's printing: orientation, paper, margins, gridlines and headings.
struct SheetPageSetup {
    QPageLayout layout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(54, 54, 54, 54),
                       QPageLayout::Point};
    spreadsheet::SheetPrintOptions options;
};

class PageSetupDialog final : public ModalDialog {
    Q_OBJECT
  public:
    PageSetupDialog(const ScreenContext& context, const SheetPageSetup& setup, QWidget* parent);
    SheetPageSetup setup() const;

  private:
    QComboBox* paper_;
    QComboBox* orientation_;
    QSpinBox* margin_;
    QCheckBox* gridlines_;
    QCheckBox* headings_;
};

// Print: the printer (the system's list, the default one first chosen), the copies and the pages.
class PrintSheetDialog final : public ModalDialog {
    Q_OBJECT
  public:
    PrintSheetDialog(const ScreenContext& context, const QStringList& printers, const QString& defaultPrinter,
                     int pageCount, QWidget* parent);
    QString printer() const;
    int copies() const;
    int firstPage() const;
    int lastPage() const;

  private:
    QComboBox* printer_;
    QSpinBox* copies_;
    QSpinBox* from_;
    QSpinBox* to_;
};

} // namespace frontend

#endif
