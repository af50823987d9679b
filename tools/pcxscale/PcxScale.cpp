/*
 * Carries one run from command line to written picture. The input is read whole into memory, its
 * header is checked, and its rows are decoded piece by piece into the box sums, whose result
 * becomes the new pixels. The source header and palette block are reused for the output, the
 * palette after SetGreyRamp has worked on it. Each failure handled here leaves through Refuse,
 * which sets the message form and the exit status.
 */
#include "tools/pcxscale/PcxScale.h"

#include <fstream>
#include <iterator>

#include "front/Error.h"
#include "tools/pcxscale/Arguments.h"
#include "tools/pcxscale/PcxFile.h"
#include "tools/pcxscale/PcxWriter.h"
#include "tools/pcxscale/Scale.h"

namespace pcxscale {

namespace {

int Refuse(const std::string& message, std::ostream& errors) {
    return Report("pcxscale", TError{message, ExitRefused}, errors);
}

}  // namespace

int RunPcxScale(const std::vector<std::string>& args, std::ostream& standardOut, std::ostream& errors) {
    const TArguments arguments = ParseArguments(args);
    if (!arguments.Error.empty()) return Refuse(arguments.Error, errors);
    // No input name counts as success, and no output file is created even when "-o" was given.
    if (arguments.Input.empty()) return ExitDone;

    std::ifstream in(arguments.Input, std::ios::binary);
    if (!in) return Refuse(arguments.Input + ": cannot open file", errors);
    // A plain file is read in one go; anything that cannot seek is read as a stream.
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg answers -1 when the seek failed, as it does on a pipe, so a negative size selects the
    // stream reading below.
    if (size >= 0) {
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    } else {
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    TPcxFile picture;
    const TReadStatus status = ReadPcxHeader(bytes, picture);
    if (status != TReadStatus::Ok) return Refuse(arguments.Input + ": " + ReadStatusText(status), errors);

    // At least 1 here, because ParseArguments refuses a smaller factor once an input is named; the
    // divisions below rely on that.
    const int f = arguments.Factor;
    // Decoded straight into the box sums: the source picture is never stored.
    TBoxSums sums(picture.Width, picture.Height, f);
    DecodeRows(bytes, picture, [&sums](long y, long x, long n, uint8_t v) { sums.Add(y, x, n, v); });
    const std::vector<uint8_t>& scaled = sums.Result();
    SetGreyRamp(picture.PaletteBlock, arguments.Invert);
    // Division drops the remainder: 321 pixels at factor 2 give 160. WritePcx reads outWidth x
    // outHeight values from scaled, so these sizes have to agree with what TBoxSums produced.
    const int outWidth = picture.Width / f;
    const int outHeight = picture.Height / f;

    if (arguments.Output.empty()) {
        if (!WritePcx(standardOut, picture.Header, scaled, outWidth, outHeight, picture.PaletteBlock))
            return Refuse("input/output error writing standard output", errors);
        return ExitDone;
    }
    // Opening with trunc empties the file, so this waits until the input has been read and
    // accepted. By then the source bytes are in memory, even if both names are the same.
    std::ofstream out(arguments.Output, std::ios::binary | std::ios::trunc);
    if (!out || !WritePcx(out, picture.Header, scaled, outWidth, outHeight, picture.PaletteBlock))
        return Refuse(arguments.Output + ": input/output error writing file", errors);
    return ExitDone;
}

}  // namespace pcxscale
