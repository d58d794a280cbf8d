// A web page over the game's window with a "Close" button underneath. Pages open in the
// machine's browser through the shell's URL opener (only http, https and mailto URLs); the web
// view then shows where the page went, or, when the URL is refused, the opener cannot start or
// ends with a failure, the error page with the description (HTML-escaped: it can carry the URL).
// The engine is paused while it shows; Close sets the player running again. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Classes/Overlays/ShellButton.h"
#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViewController.h"

class ShellWebView;

// What a web view tells its delegate.
class ShellWebViewDelegate
{
public:
    virtual ~ShellWebViewDelegate() = default;
    virtual void WebViewDidStartLoad(ShellWebView&) {}
    virtual void WebViewDidFinishLoad(ShellWebView&) {}
    virtual void WebViewDidFailLoadWithError(ShellWebView&, const std::string& description) = 0;
};

// The page view: its content is a small HTML text (line breaks, centring, a red large font) drawn
// on white.
class ShellWebView : public ShellView
{
public:
    explicit ShellWebView(const ShellRect& frame);
    ~ShellWebView() override;

    void SetDelegate(ShellWebViewDelegate* delegate) { m_Delegate = delegate; }
    void SetScalesPageToFit(bool fit) { m_ScalesPageToFit = fit; }
    bool GetScalesPageToFit() const { return m_ScalesPageToFit; }
    // Opens the URL; the delegate hears the start at once and the outcome on a later turn.
    void LoadRequest(const std::string& url);
    // Shows the HTML text (no base URL is used).
    void LoadHTMLString(const std::string& html);
    const std::string& GetContentHTML() const { return m_HTML; }
    // The text the content shows, tags taken out and entities decoded.
    std::string GetContentText() const;

private:
    void DrawContent();

    ShellWebViewDelegate* m_Delegate = nullptr;
    bool m_ScalesPageToFit = false;
    std::string m_HTML;
    // Outcomes of loads that were overtaken are ignored.
    std::shared_ptr<int> m_Generation = std::make_shared<int>(0);
};

class WebViewController : public ShellViewController, public ShellWebViewDelegate
{
public:
    WebViewController();
    ~WebViewController() override;

    // Shows the views in the key window, the status bar, pauses the engine and loads the page.
    void Load(const std::string& url);
    // The button's action: the views leave, the status bar hides, the player runs.
    void Action();

    void WebViewDidStartLoad(ShellWebView&) override {}
    void WebViewDidFinishLoad(ShellWebView&) override {}
    void WebViewDidFailLoadWithError(ShellWebView& view, const std::string& description) override;

    ShellWebView& GetWebView() { return *m_WebView; }
    ShellButton& GetCloseButton() { return *m_CloseButton; }

private:
    std::unique_ptr<ShellWebView> m_WebView;
    std::unique_ptr<ShellButton> m_CloseButton;
};

// The error page of a description, escaped for HTML.
std::string BuildWebViewErrorPage(const std::string& description);
std::string EscapeHTML(const std::string& text);

// The status bar: a black strip of 16 points across the top of the screen with the time.
void SetShellStatusBarHidden(bool hidden);
bool IsShellStatusBarHidden();
