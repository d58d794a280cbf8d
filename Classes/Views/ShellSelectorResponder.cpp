/*
 * Keeps the selectors an object answers and finds them by exact text; a name listed twice is
 * stored once.
 */
#include "Classes/Views/ShellSelectorResponder.h"

#include <algorithm>

bool ShellSelectorResponder::RespondsToSelector(const std::string& selector) const
{
    return std::find(m_Selectors.begin(), m_Selectors.end(), selector) != m_Selectors.end();
}

void ShellSelectorResponder::AnswerSelectors(std::initializer_list<const char*> selectors)
{
    for (const char* selector : selectors)
        if (!RespondsToSelector(selector))
            m_Selectors.emplace_back(selector);
}
