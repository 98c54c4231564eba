/*
 * Drives HTTP GETs on one libcurl multi handle. Get builds a Transfer that owns the easy handle,
 * buffers and callback, and files it under its id; libcurl reaches the same object through raw
 * pointers, so it lives on the heap at a fixed address. Poll moves data, collects what has
 * finished and passes each transfer to Finish, which turns curl's result into a response and calls
 * the completion. Poll, Cancel and the destructor all take an easy handle off the multi handle
 * before its Transfer is destroyed.
 */
#include "engine/net/HttpClient.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/CurlLibrary.h"

namespace engine {

namespace {

/// The loaded library; only called while a client exists, which made sure it loaded.
const detail::CurlLibrary& Curl() {
  // The static keeps the pointer, so later curl calls skip the lookup and its error string.
  static const detail::CurlLibrary* const library = [] {
    std::string error;
    return detail::CurlLibrary::Get(error);
  }();
  return *library;
}

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// A header line arrives with its line break; a trailing space also goes, as in "HTTP/2 404 " where
// no reason follows the code.
std::string TrimLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

struct HttpClient::Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  std::string body;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  Completion done;

  // The easy handle goes first because it still refers to the header list, which curl does not
  // free. A null list is accepted.
  ~Transfer() {
    if (easy) Curl().easy_cleanup(easy);
    Curl().slist_free_all(headers);
  }

  // The body arrives in pieces, without a terminating zero. Reporting fewer bytes than were given
  // would make curl abort the transfer, so the full count is returned.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->body.append(data, size * count);
    return size * count;
  }

  // Keeps the status line of the last response (a redirect starts a new one).
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) transfer->statusLine = TrimLineEnd(std::string(line));
    return size * count;
  }
};

HttpClient::HttpClient() {
  // Throwing here is what lets Curl() dereference the table without a check.
  if (std::string error; !detail::CurlLibrary::Get(error)) throw std::runtime_error(error);
  multi_ = Curl().multi_init();
  if (!multi_) throw std::runtime_error("libcurl multi handle could not be created");
}

HttpClient::~HttpClient() {
  // Order matters: detach the easy handles, destroy them with their transfers, then clean up the
  // multi handle.
  for (auto& [id, transfer] : transfers_) Curl().multi_remove_handle(Multi(multi_), transfer->easy);
  transfers_.clear();
  Curl().multi_cleanup(Multi(multi_));
}

HttpRequestId HttpClient::Get(const std::string& url, int timeoutSeconds, Completion done) {
  return Get(url, Headers{}, timeoutSeconds, std::move(done));
}

// Until the map takes it, the local pointer owns the request, so the throws below release its
// handle and header list.
HttpRequestId HttpClient::Get(const std::string& url, const Headers& headers, int timeoutSeconds, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  for (const auto& [name, value] : headers) {
    // A line break would end the header and let the rest be read as another one.
    if (name.empty() || name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
      throw std::invalid_argument(
          "An HTTP header name is empty or holds a line break or a colon, or its value a line break");
    const std::string line = name + ": " + value;
    // curl copies the text and returns the list's head, or null with the old list intact. Keeping
    // the result apart until it is checked leaves that old list for the destructor to free.
    curl_slist* grown = Curl().slist_append(transfer->headers, line.c_str());
    if (!grown) throw std::runtime_error("libcurl could not keep a request header");
    transfer->headers = grown;
  }
  transfer->id = nextId_++;
  transfer->done = std::move(done);
  transfer->easy = Curl().easy_init();
  if (!transfer->easy) throw std::runtime_error("libcurl easy handle could not be created");

  CURL* easy = transfer->easy;
  Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Addresses come from configuration and servers: never let one reach the file system or another protocol.
  Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to name the host, which checking its chain of trust alone
  // would not do.
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals, which act on the whole process, for its time-outs.
  Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // curl keeps this pointer and not a copy, so the list has to live as long as the transfer.
  if (transfer->headers) Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  if (timeoutSeconds > 0) Curl().easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  Curl().easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  // The way back from an easy handle to its Transfer; Poll reads it for finished messages.
  Curl().easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));

  // Adding only queues the request. Its work starts with the next multi_perform in Poll, so no
  // completion can run inside this call.
  const CURLMcode added = Curl().multi_add_handle(Multi(multi_), easy);
  if (added != CURLM_OK)
    throw std::runtime_error(std::string("libcurl refused a request: ") + Curl().multi_strerror(added));
  // Saved first, since the pointer is empty once the map has taken it.
  const HttpRequestId id{transfer->id};
  transfers_.emplace(transfer->id, std::move(transfer));
  return id;
}

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  int running = 0;
  // Does what is possible without waiting. The running count goes unused because finished
  // transfers are learned from the message queue.
  Curl().multi_perform(Multi(multi_), &running);

  // Collect first: a completion may start or cancel requests, which changes the multi handle's message queue.
  std::vector<std::pair<std::uint64_t, int>> finished;
  int queued = 0;
  while (CURLMsg* message = Curl().multi_info_read(Multi(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* self = nullptr;
    Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &self);
    // The id and result are copied because the message does not outlive the removal of its handle,
    // and an earlier completion may destroy this Transfer.
    finished.emplace_back(static_cast<Transfer*>(self)->id, static_cast<int>(message->data.result));
  }
  for (const auto& [id, code] : finished) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) continue;  // cancelled by an earlier completion of this poll
    // Taken out of the map before the completion runs, so the callback already sees this request
    // as done and cannot cancel it. The Transfer is freed at the end of the iteration, even if the
    // callback throws.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    Curl().multi_remove_handle(Multi(multi_), transfer->easy);
    Finish(*transfer, code);
  }
}

// A transport failure takes precedence over the status code. A 404 that arrived whole has
// CURLE_OK, so it keeps its body and gets the status line as its error.
void HttpClient::Finish(Transfer& transfer, int curlCode) {
  HttpResponse response;
  Curl().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
  if (curlCode != CURLE_OK) {
    // The buffer holds the more specific message, but curl may leave it empty; the general text
    // for the code then stands in.
    response.error = transfer.errorBuffer[0] != '\0'
                         ? std::string(transfer.errorBuffer)
                         : std::string(Curl().easy_strerror(static_cast<CURLcode>(curlCode)));
    response.error = TrimLineEnd(std::move(response.error));
  } else if (response.statusCode >= 400) {
    response.error =
        transfer.statusLine.empty() ? "HTTP/1.1 " + std::to_string(response.statusCode) : transfer.statusLine;
  }
  response.body = std::move(transfer.body);
  // Calling an empty std::function would throw, so a request without a completion just ends here.
  if (transfer.done) transfer.done(response);
}

HttpProgress HttpClient::Progress(HttpRequestId request) const {
  HttpProgress progress;
  const auto found = transfers_.find(request.id);
  if (found == transfers_.end()) {
    progress.done = true;
    progress.fraction = 1.0f;
    return progress;
  }
  curl_off_t received = 0;
  // curl reports -1 for an unknown length, which becomes 0 below and leaves the fraction at 0.
  curl_off_t expected = -1;
  Curl().easy_getinfo(found->second->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
  Curl().easy_getinfo(found->second->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
  progress.bytesReceived = received > 0 ? static_cast<std::uint64_t>(received) : 0;
  progress.bytesExpected = expected > 0 ? static_cast<std::uint64_t>(expected) : 0;
  if (progress.bytesExpected > 0) {
    // 300 of 1200 bytes give 0.25. The cap holds the fraction at 1 if more arrives than was
    // announced; done stays false until Poll has taken the request out.
    const double fraction = static_cast<double>(progress.bytesReceived) / static_cast<double>(progress.bytesExpected);
    progress.fraction = static_cast<float>(fraction > 1.0 ? 1.0 : fraction);
  }
  return progress;
}

// A request that has finished but is not yet delivered still counts as running, so a completion
// can cancel it and Poll then skips it.
bool HttpClient::Cancel(HttpRequestId request) {
  const auto found = transfers_.find(request.id);
  if (found == transfers_.end()) return false;
  Curl().multi_remove_handle(Multi(multi_), found->second->easy);
  transfers_.erase(found);
  return true;
}

}  // namespace engine
