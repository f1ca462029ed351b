/*
 * Builds the spreadsheet's dialogs for alignment, number format, sorting, find and replace, page
 * setup and printing. Each constructor fills its widgets from the values it is given and gives
 * every control an object name. The caller then reads the user's answer through the dialog's
 * accessors (apply, code, keys, setup, printer and the page getters) once the dialog has closed.
 * The find dialog works differently: its buttons call the Actions callbacks at once with the
 * current options and leave the dialog open. Three local helpers are shared by the dialogs: object
 * naming, the OK/Cancel row and the option-button groups.
 */
#include "spreadsheet/spread_dialogs.h"

#include "spreadsheet/cell_reference.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace frontend {

using spreadsheet::CellFormat;

namespace {

// Sets the object name and hands back the same widget, so a control can be created, named and
// stored in one expression.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// OK and Cancel at the foot of a dialog, named cmdOK and cmdCancel.
QDialogButtonBox* OkCancel(QDialog& dialog) {
    // The box is parented to the dialog, so the dialog owns it. Wiring accepted and rejected to
    // accept and reject makes the dialog's result tell which button closed it.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// A group of option buttons named prefix_0, prefix_1, ...; the one of `checked` is chosen.
QGroupBox* Options(QWidget* parent, const QString& title, const QString& prefix, const QStringList& captions,
                   int checked, QButtonGroup*& group) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // Each button's id in the group is its index in `captions`, so checkedId() reads back the
    // chosen index. When `checked` is outside the captions, no button starts out chosen.
    group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], box);
        option->setObjectName(prefix + QStringLiteral("_%1").arg(i));
        option->setChecked(i == checked);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    return box;
}

} // namespace

AlignmentDialog::AlignmentDialog(const ScreenContext& context, const CellFormat& current, QWidget* parent)
    : ModalDialog(context, parent, SpreadsheetHelpContext) {
    setObjectName(QStringLiteral("dlgAlignment"));
    setWindowTitle(QStringLiteral("Alignment"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    // The chosen option is the enum value cast to an index, and apply() casts checkedId() back the
    // other way. The captions must therefore stay in the same order as CellFormat::Horizontal's
    // values, and the vertical captions in the order of CellFormat::Vertical's.
    row->addWidget(Options(this, QStringLiteral("Horizontal"), QStringLiteral("optHorizontal"),
                           {QStringLiteral("&General"), QStringLiteral("&Left"), QStringLiteral("&Center"),
                            QStringLiteral("&Right"), QStringLiteral("Center &across selection")},
                           static_cast<int>(current.horizontal), horizontal_));
    row->addWidget(Options(this, QStringLiteral("Vertical"), QStringLiteral("optVertical"),
                           {QStringLiteral("&Bottom"), QStringLiteral("C&enter"), QStringLiteral("&Top")},
                           static_cast<int>(current.vertical), vertical_));
    layout->addLayout(row);
    wrap_ = Named(new QCheckBox(QStringLiteral("&Wrap text"), this), "chkWrap");
    wrap_->setChecked(current.wrap);
    layout->addWidget(wrap_);
    layout->addWidget(OkCancel(*this));
}

// Writes only the horizontal, vertical and wrap settings; every other member of `format` keeps its
// value.
void AlignmentDialog::apply(CellFormat& format) const {
    format.horizontal = static_cast<CellFormat::Horizontal>(horizontal_->checkedId());
    format.vertical = static_cast<CellFormat::Vertical>(vertical_->checkedId());
    format.wrap = wrap_->isChecked();
}

NumberFormatDialog::NumberFormatDialog(const ScreenContext& context, const QString& current, QWidget* parent)
    : ModalDialog(context, parent, SpreadsheetHelpContext) {
    setObjectName(QStringLiteral("dlgNumber"));
    setWindowTitle(QStringLiteral("Number Format"));
    auto* layout = new QVBoxLayout(this);
    list_ = Named(new QListWidget(this), "lstFormats");
    list_->addItems({QStringLiteral("General"), QStringLiteral("0"), QStringLiteral("0.00"),
                     QStringLiteral("0.000"), QStringLiteral("#,##0"), QStringLiteral("#,##0.00"),
                     QStringLiteral("0%"), QStringLiteral("0.00%"), QStringLiteral("0.00E+00"),
                     QStringLiteral("0.000E+00")});
    // An empty format is shown as "General", which is the form code() turns back into an empty
    // string.
    code_ = Named(new QLineEdit(current.isEmpty() ? QStringLiteral("General") : current, this), "txtCode");
    // Picking a list entry overwrites the typed code. Typing afterwards does not change the list,
    // so the line edit is what code() reads.
    connect(list_, &QListWidget::currentTextChanged, code_, &QLineEdit::setText);
    layout->addWidget(new QLabel(QStringLiteral("&Format code:"), this));
    layout->addWidget(code_);
    layout->addWidget(list_);
    layout->addWidget(OkCancel(*this));
}

QString NumberFormatDialog::code() const {
    // After trimming, "General" in any letter case means no format. For example " general " gives
    // an empty string, and "0.00 " gives "0.00".
    const QString code = code_->text().trimmed();
    return code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0 ? QString() : code;
}

SortDialog::SortDialog(const ScreenContext& context, const spreadsheet::CellRange& range, QWidget* parent)
    : ModalDialog(context, parent, SpreadsheetHelpContext), range_(range) {
    setObjectName(QStringLiteral("dlgSort"));
    setWindowTitle(QStringLiteral("Sort Selection"));
    auto* layout = new QFormLayout(this);
    firstKey_ = Named(new QComboBox(this), "cboKey1");
    secondKey_ = Named(new QComboBox(this), "cboKey2");
    // The "(none)" entry carries column 0, which keys() reads as no second key.
    secondKey_->addItem(QStringLiteral("(none)"), 0);
    // At most 256 columns are offered. For example, a range from column 3 to column 500 lists
    // columns 3 through 258. Each entry's data is the sheet column number, not its position in the
    // list.
    for (int col = range.left; col <= std::min(range.right, range.left + 255); ++col) {
        const QString name = QStringLiteral("Column ") + spreadsheet::ColumnLetters(col);
        firstKey_->addItem(name, col);
        secondKey_->addItem(name, col);
    }
    firstDescending_ = Named(new QCheckBox(QStringLiteral("&Descending"), this), "chkDescending1");
    secondDescending_ = Named(new QCheckBox(QStringLiteral("D&escending"), this), "chkDescending2");
    layout->addRow(QStringLiteral("Sort &by:"), firstKey_);
    layout->addRow(QString(), firstDescending_);
    layout->addRow(QStringLiteral("&Then by:"), secondKey_);
    layout->addRow(QString(), secondDescending_);
    layout->addRow(OkCancel(*this));
}

std::vector<spreadsheet::SortKey> SortDialog::keys() const {
    // The first key is always returned. The flag is the negation of the Descending box, so it is
    // true for an ascending sort.
    std::vector<spreadsheet::SortKey> keys{
        {firstKey_->currentData().toInt(), !firstDescending_->isChecked()}};
    // A second key is added only when its column number is above zero, so choosing "(none)" yields
    // a single key.
    if (const int second = secondKey_->currentData().toInt(); second > 0)
        keys.push_back({second, !secondDescending_->isChecked()});
    return keys;
}

FindDialog::FindDialog(const ScreenContext& context, bool withReplace, Actions actions, QWidget* parent)
    : ModalDialog(context, parent, SpreadsheetHelpContext, Qt::Dialog), actions_(std::move(actions)) {
    setObjectName(withReplace ? QStringLiteral("dlgReplace") : QStringLiteral("dlgFind"));
    setWindowTitle(withReplace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    find_ = Named(new QLineEdit(this), "txtFind");
    // The replace field is always created but only added to the form in Replace mode. The replace
    // buttons are the only ones that read it.
    replaceWith_ = Named(new QLineEdit(this), "txtReplace");
    form->addRow(QStringLiteral("Fi&nd what:"), find_);
    if (withReplace) form->addRow(QStringLiteral("Re&place with:"), replaceWith_);
    replaceWith_->setVisible(withReplace);
    matchCase_ = Named(new QCheckBox(QStringLiteral("Match &case"), this), "chkMatchCase");
    wholeCell_ = Named(new QCheckBox(QStringLiteral("Find entire cells &only"), this), "chkWholeCell");
    inValues_ = Named(new QCheckBox(QStringLiteral("Look in shown &values"), this), "chkInValues");
    // A student looks for what the cells show; Replace works on what was typed.
    inValues_->setChecked(!withReplace);
    inValues_->setVisible(!withReplace);
    form->addRow(QString(), matchCase_);
    form->addRow(QString(), wholeCell_);
    form->addRow(QString(), inValues_);
    layout->addLayout(form);

    auto* buttons = new QVBoxLayout;
    auto* findNext = Named(new QPushButton(QStringLiteral("&Find Next"), this), "cmdFindNext");
    // Making Find Next the default means Enter searches again. The dialog stays open, since each
    // search or replace is done through the `actions_` callbacks with options() read fresh at each
    // click.
    findNext->setDefault(true);
    buttons->addWidget(findNext);
    connect(findNext, &QPushButton::clicked, this, [this] { actions_.findNext(options()); });
    if (withReplace) {
        auto* replace = Named(new QPushButton(QStringLiteral("&Replace"), this), "cmdReplace");
        auto* replaceAll = Named(new QPushButton(QStringLiteral("Replace &All"), this), "cmdReplaceAll");
        buttons->addWidget(replace);
        buttons->addWidget(replaceAll);
        connect(replace, &QPushButton::clicked, this,
                [this] { actions_.replace(options(), replaceWith_->text()); });
        connect(replaceAll, &QPushButton::clicked, this,
                [this] { actions_.replaceAll(options(), replaceWith_->text()); });
    }
    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    // Close rejects the dialog, which ends it; no answer needs to be read afterwards.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch();
    layout->addLayout(buttons);
}

spreadsheet::FindOptions FindDialog::options() const {
    // Bundles the search text with the three check boxes. The values are read at each call, so
    // every button press uses what is on screen at that moment.
    return {find_->text(), matchCase_->isChecked(), wholeCell_->isChecked(), inValues_->isChecked()};
}

PageSetupDialog::PageSetupDialog(const ScreenContext& context, const SheetPageSetup& setup, QWidget* parent)
    : ModalDialog(context, parent, SpreadsheetHelpContext) {
    setObjectName(QStringLiteral("dlgPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* layout = new QFormLayout(this);
    paper_ = Named(new QComboBox(this), "cboPaper");
    for (const QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5})
        paper_->addItem(QPageSize::name(id), static_cast<int>(id));
    // When the current paper size is not one of the five listed, findData returns -1 and the clamp
    // selects the first entry, A4.
    paper_->setCurrentIndex(std::max(0, paper_->findData(static_cast<int>(setup.layout.pageSize().id()))));
    orientation_ = Named(new QComboBox(this), "cboOrientation");
    orientation_->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    // Index 1 is Landscape and index 0 is Portrait; setup() maps the indices back the same way.
    orientation_->setCurrentIndex(setup.layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    margin_ = Named(new QSpinBox(this), "txtMargin");
    margin_->setRange(0, 50);
    margin_->setSuffix(QStringLiteral(" mm"));
    // Only the left margin is shown, rounded to whole millimetres and clamped to 0–50. setup()
    // gives that one value to all four sides. For example, a left margin of 12.7 mm returns as 13
    // mm on every side.
    margin_->setValue(qRound(setup.layout.margins(QPageLayout::Millimeter).left()));
    gridlines_ = Named(new QCheckBox(QStringLiteral("Print &gridlines"), this), "chkGridlines");
    gridlines_->setChecked(setup.options.gridlines);
    headings_ = Named(new QCheckBox(QStringLiteral("Print row and column &headings"), this), "chkHeadings");
    headings_->setChecked(setup.options.headings);
    layout->addRow(QStringLiteral("&Paper:"), paper_);
    layout->addRow(QStringLiteral("&Orientation:"), orientation_);
    layout->addRow(QStringLiteral("&Margins:"), margin_);
    layout->addRow(QString(), gridlines_);
    layout->addRow(QString(), headings_);
    layout->addRow(OkCancel(*this));
}

SheetPageSetup PageSetupDialog::setup() const {
    // Starts from a default SheetPageSetup, so any member besides the layout and the two print
    // options takes its default rather than the setup passed to the constructor.
    SheetPageSetup setup;
    const double margin = margin_->value();
    setup.layout =
        QPageLayout(QPageSize(static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt())),
                    orientation_->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    setup.options = {gridlines_->isChecked(), headings_->isChecked()};
    return setup;
}

PrintSheetDialog::PrintSheetDialog(const ScreenContext& context, const QStringList& printers,
                                   const QString& defaultPrinter, int pageCount, QWidget* parent)
    : ModalDialog(context, parent, SpreadsheetHelpContext) {
    setObjectName(QStringLiteral("dlgPrint"));
    setWindowTitle(QStringLiteral("Print"));
    auto* layout = new QFormLayout(this);
    printer_ = Named(new QComboBox(this), "cboPrinter");
    printer_->addItems(printers);
    // If the default printer is not in the list, indexOf gives -1 and the first printer is
    // selected.
    printer_->setCurrentIndex(std::max<int>(0, static_cast<int>(printers.indexOf(defaultPrinter))));
    copies_ = Named(new QSpinBox(this), "txtCopies");
    copies_->setRange(1, 99);
    from_ = Named(new QSpinBox(this), "txtFrom");
    to_ = Named(new QSpinBox(this), "txtTo");
    // Both page boxes run from 1 to the page count, with at least one page. From starts at 1 and
    // To at the last page, so by default the whole sheet prints. When the count is 0, the range is
    // 1..1 while the label still reports 0 pages.
    from_->setRange(1, std::max(1, pageCount));
    to_->setRange(1, std::max(1, pageCount));
    to_->setValue(std::max(1, pageCount));
    auto* pages = new QHBoxLayout;
    pages->addWidget(from_);
    pages->addWidget(new QLabel(QStringLiteral("to"), this));
    pages->addWidget(to_);
    layout->addRow(QStringLiteral("&Printer:"), printer_);
    layout->addRow(QStringLiteral("&Copies:"), copies_);
    layout->addRow(QStringLiteral("Pages from:"), pages);
    layout->addRow(new QLabel(QStringLiteral("%1 page(s) to print").arg(pageCount), this));
    QDialogButtonBox* buttons = OkCancel(*this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Print"));
    // With no printers the Print button stays disabled, so the dialog can only be cancelled.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!printers.isEmpty());
    layout->addRow(buttons);
}

QString PrintSheetDialog::printer() const {
    return printer_->currentText();
}
int PrintSheetDialog::copies() const {
    return copies_->value();
}
int PrintSheetDialog::firstPage() const {
    // The page boxes may be entered in either order. For example, from 5 to 2 prints pages 2
    // through 5, because firstPage and lastPage take the smaller and the larger value.
    return std::min(from_->value(), to_->value());
}
int PrintSheetDialog::lastPage() const {
    return std::max(from_->value(), to_->value());
}

} // namespace frontend
