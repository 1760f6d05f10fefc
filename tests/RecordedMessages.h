// Records the messages shown and the questions asked while it lives; every question takes its
// safe answer.
#pragma once

#include "core/u_Messages.h"

#include <QStringList>

class RecordedMessages final : public MessageHandler {
public:
    RecordedMessages() { m_previous = SetMessageHandler(this); }
    ~RecordedMessages() override { SetMessageHandler(m_previous); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    void ShowMessage(const QString& text) override { Shown.append(text); }
    MessageAnswer AskQuestion(const QString& text, QuestionButtons, MessageAnswer safe) override
    {
        Asked.append(text);
        return safe;
    }
    void Beep() override { ++Beeps; }

    QStringList Shown;
    QStringList Asked;
    int Beeps = 0;

private:
    MessageHandler* m_previous = nullptr;
};
