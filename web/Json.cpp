/*
 * Builds the JSON answers; errors pass through JsonResponse too, so both share one way of writing.
 */
#include "web/Json.h"

TResponse JsonResponse(const nlohmann::json& value, int status)
{
    TResponse response;
    response.Status = status;
    response.ContentType = "application/json";
    // -1 writes the value without line breaks or indentation.
    response.Body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

TResponse JsonError(int status, const std::string& sentence)
{
    return JsonResponse(nlohmann::json{{"error", sentence}}, status);
}
