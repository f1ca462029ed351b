// A session record with its store and scripted boxes, for the spreadsheet's drivers: every box the
// driver showed found the answer the test meant for it, and every answer was used.
#ifndef FRONTEND_SPREADSHEET_TESTS_SESSION_CONVERSATION_H
#define FRONTEND_SPREADSHEET_TESTS_SESSION_CONVERSATION_H

#include "platform/scripted_services.h"
#include "session/store.h"

#include <gtest/gtest.h>
#include <qstring_printer.h>

namespace frontend::testing_conversation {

class SessionConversation : public testing::Test {
  protected:
    SessionConversation() {
        StartUp(session, store, "/opt/fit");
        dialogs.setProductWord("Quorvex");
    }
    ~SessionConversation() override {
        EXPECT_EQ(dialogs.problems(), QStringList());
        EXPECT_EQ(dialogs.unusedAnswers(), 0u);
    }

    Session session;
    DataStore store;
    ScriptedDialogs dialogs;
};

} // namespace frontend::testing_conversation

#endif
