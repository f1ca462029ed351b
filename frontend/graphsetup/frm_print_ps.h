// frmPrintPS: the small dialog that sends the graph to a printer chosen from the system's list. By the
// PostScript route the graph's PostScript file goes to a PostScript printer unchanged; by the
// Ghostscript route the PDF that Ghostscript made of it goes to any printer.
#ifndef FRONTEND_GRAPHSETUP_FRM_PRINT_PS_H
#define FRONTEND_GRAPHSETUP_FRM_PRINT_PS_H

#include "graphsetup/postscript_printing.h"
#include "screens/main_screen.h"

class QComboBox;

namespace frontend {

enum class PrintRoute { PostScript, Ghostscript };

class FrmPrintPS final : public ModalDialog {
    Q_OBJECT
  public:
    FrmPrintPS(const ScreenContext& context, PostScriptPrinting& printing, QString file, PrintRoute route,
               QWidget* parent);

  private:
    void ok();
    void browsePrinters();

    PostScriptPrinting& printing_;
    QString file_;
    PrintRoute route_;
    QComboBox* cboPr_;
};

} // namespace frontend

#endif
