/*
 * Implements the test doubles. The dialogs answer from a queue of typed answers and record each
 * box in a transcript; the processes and printers record each call and report the outcomes the
 * test set; the temporary folder is a fixed path. Answers are used strictly in order: a box whose
 * next answer is of another kind does not skip ahead. Instead it logs a problem, counts as
 * cancelled and leaves that answer for the next box.
 */
#include "platform/scripted_services.h"

#include <QDialog>
#include <QDir>
#include <QFile>

namespace frontend {
namespace {

// Gives the kind of box its name in problem messages.
QString KindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message:
        return QStringLiteral("message box");
    case DialogKind::Input:
        return QStringLiteral("input box");
    case DialogKind::OpenFile:
        return QStringLiteral("open dialog");
    case DialogKind::SaveFile:
        return QStringLiteral("save dialog");
    case DialogKind::Modal:
        return QStringLiteral("modal dialog");
    }
    return {};
}

} // namespace

// Each queueing method appends one answer of its own kind and returns the dialogs, so that a
// script can chain calls such as answer(No).type("5").
ScriptedDialogs& ScriptedDialogs::answer(MessageAnswer answer) {
    answers_.emplace_back(answer);
    return *this;
}
ScriptedDialogs& ScriptedDialogs::type(const QString& text) {
    answers_.emplace_back(InputAnswer{text});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::cancelInput() {
    answers_.emplace_back(InputAnswer{std::nullopt});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::chooseFile(const QString& path) {
    answers_.emplace_back(FileAnswer{path});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::cancelFile() {
    answers_.emplace_back(FileAnswer{std::nullopt});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::onModal(ModalAction action) {
    answers_.emplace_back(std::move(action));
    return *this;
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const DialogRecord& record : transcript_)
        if (record.kind == DialogKind::Message || record.kind == DialogKind::Input) result << record.text;
    return result;
}

// Records the box and takes the next answer when it is of the kind the box needs; a missing or
// mismatched answer is written to problems() and the box is treated as cancelled.
template <typename T> std::optional<T> ScriptedDialogs::take(const DialogRecord& record) {
    // The box is recorded even when no answer fits, so the transcript holds every box that was
    // shown.
    transcript_.push_back(record);
    // Only the front answer is checked. With the queue [File], a message box logs a problem and
    // leaves File in place for a file dialog that follows.
    if (!answers_.empty() && std::holds_alternative<T>(answers_.front())) {
        T answer = std::get<T>(std::move(answers_.front()));
        answers_.pop_front();
        return answer;
    }
    // Produces a message such as: message box "Sure?" found another kind of answer.
    problems_ << QStringLiteral("%1 \"%2\" found %3")
                     .arg(KindName(record.kind), record.text,
                          answers_.empty() ? QStringLiteral("no answer")
                                           : QStringLiteral("another kind of answer"));
    return std::nullopt;
}

MessageAnswer ScriptedDialogs::showMessage(const MessageRequest& request) {
    DialogRecord record{
        DialogKind::Message, request.title, request.text, request.buttons, request.icon, {}, {}};
    // An OK-only box is recorded without using up an answer, so a script queues answers only for
    // real choices.
    if (request.buttons == MessageButtons::Ok) {
        transcript_.push_back(record);
        return MessageAnswer::Ok;
    }
    // A missing or mismatched answer becomes the cancel answer of the buttons, for example No for
    // YesNo.
    return take<MessageAnswer>(record).value_or(CancelAnswer(request.buttons));
}

std::optional<QString> ScriptedDialogs::showInput(const InputRequest& request) {
    DialogRecord record{DialogKind::Input,
                        request.title,
                        request.prompt,
                        MessageButtons::OkCancel,
                        MessageIcon::None,
                        request.defaultText,
                        {}};
    // A queued cancelInput and a missing answer both give an empty result, which reads as a
    // cancelled box.
    if (auto answer = take<InputAnswer>(record)) return answer->text;
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::fileAnswer(DialogRecord record) {
    if (auto answer = take<FileAnswer>(record)) return answer->path;
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::showOpenFile(const FileDialogRequest& request) {
    // A file dialog records its title as the text and its preset file name as the default,
    // together with the whole request.
    return fileAnswer({DialogKind::OpenFile,
                       {},
                       request.title,
                       MessageButtons::OkCancel,
                       MessageIcon::None,
                       request.fileName,
                       request});
}

std::optional<QString> ScriptedDialogs::showSaveFile(const FileDialogRequest& request) {
    return fileAnswer({DialogKind::SaveFile,
                       {},
                       request.title,
                       MessageButtons::OkCancel,
                       MessageIcon::None,
                       request.fileName,
                       request});
}

// A modal dialog is identified by its objectName, because it has no message text.
int ScriptedDialogs::showModal(QDialog& dialog) {
    DialogRecord record{DialogKind::Modal,
                        dialog.windowTitle(),
                        dialog.objectName(),
                        MessageButtons::Ok,
                        MessageIcon::None,
                        {},
                        {}};
    // The scripted action runs against the real dialog, and its return value becomes the dialog's
    // result; without an action the dialog counts as rejected.
    if (auto action = take<ModalAction>(record)) return (*action)(dialog);
    return QDialog::Rejected;
}

// Every call is recorded, even one that does not start. The behaviour runs only for a program that
// starts, and before any outcome is built, so a setExitCode inside it changes what this same call
// reports.
bool ScriptedProcesses::record(const QString& program, const QStringList& arguments, Kind kind) {
    calls_.push_back({program, arguments, kind});
    if (startable_ && behaviour_) behaviour_(calls_.back());
    return startable_;
}

ProcessRun ScriptedProcesses::outcome() const {
    // Always a normal end, with the exit code and error output that were set.
    return {true, false, exitCode_, errorOutput_};
}

bool ScriptedProcesses::start(const QString& program, const QStringList& arguments) {
    return record(program, arguments, Kind::Started);
}

bool ScriptedProcesses::startWatched(const QString& program, const QStringList& arguments,
                                     Finished finished) {
    if (!record(program, arguments, Kind::Watched)) return false;
    // finished is called before startWatched returns, so the caller sees the end at once.
    finished(outcome());
    return true;
}

ProcessRun ScriptedProcesses::run(const QString& program, const QStringList& arguments) {
    if (!record(program, arguments, Kind::Waited)) return {};
    return outcome();
}

// A refused raw job is not added to jobs.
bool ScriptedPrinters::sendRaw(const QString& printer, const QString& filePath, const QString& jobTitle) {
    if (!accepting_) return false;
    jobs_.push_back({printer, filePath, jobTitle, {}});
    return true;
}

PrintOutcome ScriptedPrinters::printPdf(const QString& printer, const QString& filePath,
                                        const QString& jobTitle) {
    if (!accepting_) return {false, RefusalReason};
    // The PDF's bytes are read now because the caller may remove the file once printPdf returns; a
    // file that cannot be opened is recorded with empty bytes.
    QFile file(filePath);
    jobs_.push_back(
        {printer, filePath, jobTitle, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
    return {true, {}};
}

FixedTempDir::FixedTempDir(QString folder) : folder_(std::move(folder)) {
    // Appends a separator when it is missing, e.g. /tmp/t becomes /tmp/t/ on Unix, so that path()
    // always ends in one.
    if (!folder_.endsWith(QDir::separator())) folder_ += QDir::separator();
}

ScriptedServices::ScriptedServices(const QString& tempFolder) : tempDir(tempFolder) {}

} // namespace frontend
