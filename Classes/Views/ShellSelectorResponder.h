// The shell's stand-in for asking an object whether it answers a message: an object lists the
// selectors it implements, and the shell sends only those. Interfaces whose methods are all
// optional derive from it (virtually, so one object can take several of them).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class ShellSelectorResponder
{
public:
    ShellSelectorResponder() = default;
    explicit ShellSelectorResponder(std::initializer_list<const char*> selectors) { AnswerSelectors(selectors); }
    virtual ~ShellSelectorResponder() = default;

    virtual bool RespondsToSelector(const std::string& selector) const;

protected:
    void AnswerSelectors(std::initializer_list<const char*> selectors);

private:
    std::vector<std::string> m_Selectors;
};
