#include "Classes/Overlays/WebViewController.h"

#include <cstring>
#include <ctime>

#include "Classes/Overlays/ShellTextImage.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/URLOpening.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Utilities/Logging.h"

namespace webviewcontroller
{
const char kErrorPageFormat[] = "<html><center><font size=+5 color='red'>An error occurred:<br>%s</font></center></html>";
// The level of the platform's status bar, between normal windows and alerts.
constexpr double kStatusBarLevel = 1000.0;
constexpr double kStatusBarHeight = 16.0;
std::unique_ptr<ShellWindow> s_StatusBar;
std::unique_ptr<ShellView> s_StatusBarText;

// "&lt;" and its kin back to characters.
std::string DecodeEntities(const std::string& text)
{
    static const struct
    {
        const char* entity;
        char character;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}};
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        bool decoded = false;
        for (const auto& e : kEntities)
            if (text.compare(i, std::strlen(e.entity), e.entity) == 0)
            {
                out.push_back(e.character);
                i += std::strlen(e.entity);
                decoded = true;
                break;
            }
        if (!decoded)
            out.push_back(text[i++]);
    }
    return out;
}
}

std::string EscapeHTML(const std::string& text)
{
    std::string out;
    for (const char c : text)
        switch (c)
        {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c); break;
        }
    return out;
}

std::string BuildWebViewErrorPage(const std::string& description)
{
    return FormatString(webviewcontroller::kErrorPageFormat, EscapeHTML(description).c_str()).c_str();
}

ShellWebView::ShellWebView(const ShellRect& frame) : ShellView(frame)
{
    SetName("web view");
}

ShellWebView::~ShellWebView() = default;

void ShellWebView::LoadRequest(const std::string& url)
{
    const int generation = ++*m_Generation;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(*this);
    LoadHTMLString("<html><center>The page opened in your browser:<br>" + EscapeHTML(url) + "</center></html>");
    std::weak_ptr<int> alive = m_Generation;
    OpenURLWithCompletion(url, [this, alive, generation](const URLOpenResult& result) {
        const std::shared_ptr<int> current = alive.lock();
        if (current == nullptr || *current != generation || m_Delegate == nullptr)
            return;
        if (result.opened)
            m_Delegate->WebViewDidFinishLoad(*this);
        else
            m_Delegate->WebViewDidFailLoadWithError(*this, "The page could not be opened: " + result.error + ".");
    });
}

void ShellWebView::LoadHTMLString(const std::string& html)
{
    m_HTML = html;
    DrawContent();
}

std::string ShellWebView::GetContentText() const
{
    std::string text;
    for (size_t i = 0; i < m_HTML.size();)
    {
        if (m_HTML[i] != '<')
        {
            text.push_back(m_HTML[i++]);
            continue;
        }
        const size_t end = m_HTML.find('>', i);
        if (end == std::string::npos)
            break;
        std::string tag = m_HTML.substr(i + 1, end - i - 1);
        if (tag == "br" || tag == "br/" || tag == "br /")
            text.push_back('\n');
        i = end + 1;
    }
    return webviewcontroller::DecodeEntities(text);
}

void ShellWebView::DrawContent()
{
    const double scale = GetShellMainScreenScale() > 0.0 ? GetShellMainScreenScale() : 1.0;
    const ShellRect bounds = GetBounds();
    const int32_t width = int32_t(bounds.width * scale), height = int32_t(bounds.height * scale);
    const uint8_t white[4] = {255, 255, 255, 255};
    std::shared_ptr<ShellImage> page = MakeShellImage(width, height, scale, white);
    ShellTextStyle style;
    // The two looks the pages use: plain text, and the large red font of the error page.
    const bool red = m_HTML.find("color='red'") != std::string::npos;
    const bool large = m_HTML.find("size=+5") != std::string::npos;
    style.pixelSize = int32_t((large ? 24.0 : 14.0) * scale);
    style.rgba[0] = red ? 255 : 0;
    const int32_t margin = int32_t(8 * scale);
    DrawShellText(*page, GetContentText(), style, width / 2, margin, width - 2 * margin);
    SetImage(std::move(page));
}

WebViewController::WebViewController()
{
    m_WebView = std::make_unique<ShellWebView>(ShellRect {0.0, 16.0, 320.0, 432.0});
    m_WebView->SetBackgroundColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_WebView->SetScalesPageToFit(true);
    m_WebView->SetDelegate(this);
    m_CloseButton = std::make_unique<ShellButton>(kShellButtonTypeRoundedRect, ShellRect {0.0, 448.0, 320.0, 32.0});
    m_CloseButton->SetName("close button");
    m_CloseButton->SetTitle("Close");
    m_CloseButton->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    m_CloseButton->AddTarget([this]() { Action(); }, kShellControlEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    m_WebView->SetDelegate(nullptr);
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
}

void WebViewController::Load(const std::string& url)
{
    if (ShellWindow* window = GetKeyShellWindow())
    {
        window->AddSubview(m_WebView.get());
        window->AddSubview(m_CloseButton.get());
    }
    SetShellStatusBarHidden(false);
    // The game waits behind the page; Close sets it running again.
    SetPlayerRunState(kPlayerPaused, true);
    m_WebView->LoadRequest(url);
}

void WebViewController::Action()
{
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
    SetShellStatusBarHidden(true);
    SetPlayerRunState(kPlayerRunning, true);
}

void WebViewController::WebViewDidFailLoadWithError(ShellWebView& view, const std::string& description)
{
    view.LoadHTMLString(BuildWebViewErrorPage(description));
}

void SetShellStatusBarHidden(bool hidden)
{
    using namespace webviewcontroller;
    if (hidden)
    {
        s_StatusBarText.reset();
        s_StatusBar.reset();
        return;
    }
    if (s_StatusBar != nullptr)
        return;
    const ShellSize screen = GetShellMainScreenPoints();
    s_StatusBar = std::make_unique<ShellWindow>(ShellRect {0.0, 0.0, screen.width, screen.height});
    s_StatusBar->SetLevel(kStatusBarLevel);
    s_StatusBar->SetName("status bar");
    s_StatusBarText = std::make_unique<ShellView>(ShellRect {0.0, 0.0, screen.width, kStatusBarHeight});
    s_StatusBarText->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    s_StatusBarText->SetUserInteractionEnabled(false);
    s_StatusBarText->SetAutoresizingMask(kShellAutoresizeFlexibleWidth);
    s_StatusBarText->SetContentMode(ShellContentMode::kCenter);
    const double scale = GetShellMainScreenScale() > 0.0 ? GetShellMainScreenScale() : 1.0;
    const std::time_t now = std::time(nullptr);
    char clock[16] = "";
    std::strftime(clock, sizeof(clock), "%H:%M", std::localtime(&now));
    ShellTextStyle style;
    style.pixelSize = int32_t(11 * scale);
    style.bold = true;
    style.rgba[0] = style.rgba[1] = style.rgba[2] = 255;
    s_StatusBarText->SetImage(RenderShellText(clock, style, scale));
    s_StatusBar->AddSubview(s_StatusBarText.get());
    s_StatusBar->SetUserInteractionEnabled(false);
    // Shown, but the application's window stays the key one.
    s_StatusBar->SetHidden(false);
}

bool IsShellStatusBarHidden()
{
    return webviewcontroller::s_StatusBar == nullptr;
}
