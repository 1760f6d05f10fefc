// Records the messages shown and the questions asked while it lives; every question takes its
// safe answer, or the answer it was made with.
#pragma once

#include "core/u_Messages.h"

#include <QStringList>

#include <optional>

class RecordedMessages final : public MessageHandler {
public:
    explicit RecordedMessages(std::optional<MessageAnswer> answer = std::nullopt)
        : m_answer(answer)
    {
        m_previous = SetMessageHandler(this);
    }
    ~RecordedMessages() override { SetMessageHandler(m_previous); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    void ShowMessage(const QString& text) override { Shown.append(text); }
    MessageAnswer AskQuestion(const QString& text, QuestionButtons, MessageAnswer safe) override
    {
        Asked.append(text);
        return m_answer.value_or(safe);
    }
    void Beep() override { ++Beeps; }

    QStringList Shown;
    QStringList Asked;
    int Beeps = 0;

private:
    std::optional<MessageAnswer> m_answer;
    MessageHandler* m_previous = nullptr;
};
