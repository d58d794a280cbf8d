// The fixed texts and byte sets of the scripting API's web classes.
#pragma once

#include <cstdint>

namespace VornaEngine::Networking::WebTexts
{
// The base a request URL without scheme or host is resolved against.
inline constexpr const char* kDefaultBaseUrl = "http://localhost/";
// A bare host name: labels of letters, digits and hyphens joined by dots, an optional port, an
// optional path.
inline constexpr const char* kBareHostPattern =
    "^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*(:[0-9]+)?(/.*)?$";
inline constexpr const char* kDeleteVerb = "DELETE";

// GetErrorText: 0 has this text, 1-27 the texts of the web failure codes 2-28, any other code
// the default.
inline constexpr const char* kNoErrorDescription = "No Error";
inline constexpr int32_t kLastDescribedError = 27;
inline constexpr const char* kUnknownErrorDescription = "Unknown error";

// Argument messages of the request's checks.
inline constexpr const char* kEmptyVerb = "Cannot set a request method to a null or empty string";
inline constexpr const char* kEmptyHeaderName = "Cannot set a request header with a null or empty name";
inline constexpr const char* kNullHeaderValue = "Cannot set a request header with a null value";
inline constexpr const char* kHeaderNamePrefix = "Cannot set the request header \"";
inline constexpr const char* kHeaderNameSuffix = "\": the name is reserved or holds characters a header name may not";
inline constexpr const char* kBadHeaderValue = "Cannot set a request header whose value holds control characters";
inline constexpr const char* kNewlineInContentType = "A content type may not hold a carriage return or a line feed";

// The legacy download's messages.
inline constexpr const char* kTextNotFinished = "WWW is not finished downloading yet; its text is not known";
inline constexpr const char* kHeadersNotFinished = "WWW is not finished downloading yet; its response headers are not known";
inline constexpr const char* kNullHeaderText = "The response header text is null";
inline constexpr const char* kUnsupportedEncodingPrefix = "Unsupported encoding in the response's content type: ";

// Response-header parsing.
inline constexpr const char* kStatusKey = "STATUS";
inline constexpr const char* kStatusLinePrefix = "HTTP/";
inline constexpr const char* kHeaderListSeparator = ",";

// Form encoding.
inline constexpr const char* kBinaryFileExtension = ".dat";
inline constexpr const char* kPngFileExtension = ".png";
inline constexpr const char* kUrlEncodedType = "application/x-www-form-urlencoded";
inline constexpr const char* kMultipartType = "multipart/form-data";
inline constexpr const char* kOctetStreamType = "application/octet-stream";
inline constexpr const char* kPngType = "image/png";
inline constexpr const char* kContentTypeHeader = "Content-Type";
inline constexpr const char* kContentDispositionHeader = "Content-Disposition";
// Printable ASCII punctuation the URL encoding always escapes (all but - _ . ~).
inline constexpr const char* kUrlReserved = "!\"#$%&'()*+,/:;<=>?@[\\]^`{|}";
// The RFC 2047 specials with "=", "?" and "_", which quoted-printable text always escapes.
inline constexpr const char* kQuotedPrintableReserved = "()<>@,;:\\\"/[].=?_";
}
