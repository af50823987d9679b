#pragma once
// JSON answers: every API route answers with a JSON body, and every refusal with
// {"error":"a sentence for the entrant"} and the status that fits.
#include <string>

#include <nlohmann/json.hpp>

#include "web/Message.h"

// value as the body, "application/json". Text that is not UTF-8 is sent with the
// replacement character rather than failing the response.
TResponse JsonResponse(const nlohmann::json& value, int status = 200);

// {"error": sentence} with the status.
TResponse JsonError(int status, const std::string& sentence);
