// The texts the command processor itself prints, one constant each, so the
// layouts that other programs read and the tests share one source.
#pragma once
#include <string_view>

namespace cmd::msg {

constexpr std::string_view kBadCommand = "Bad command or file name";
constexpr std::string_view kFileNotFound = "File not found";
constexpr std::string_view kInvalidDrive = "Invalid drive specification";
constexpr std::string_view kInvalidDirectory = "Invalid directory";
constexpr std::string_view kPathNotFound = "Path not found";
constexpr std::string_view kGeneralFailure = "General failure";
constexpr std::string_view kFileCreationError = "File creation error";
constexpr std::string_view kAccessDenied = "Access denied";
constexpr std::string_view kOntoItself = "File cannot be copied onto itself";
constexpr std::string_view kVerifyError = "Verify error";
constexpr std::string_view kInsufficientDiskSpace = "Insufficient disk space";
constexpr std::string_view kPipeError = "Intermediate file error during pipe";
constexpr std::string_view kSameFileInAndOut = "Input and output are the same file";
constexpr std::string_view kSyntaxError = "Syntax error";
constexpr std::string_view kLabelNotFound = "Label not found";
constexpr std::string_view kBatchMissing = "Batch file missing";
constexpr std::string_view kInvalidParameter = "Invalid parameter";
constexpr std::string_view kInvalidNumberOfParameters = "Invalid number of parameters";
constexpr std::string_view kStrikeAKey = "Strike a key when ready . . . ";
constexpr std::string_view kMustSpecifyOnOff = "Must specify ON or OFF";
constexpr std::string_view kTerminateBatch = "Terminate batch job (Y/N)? ";
constexpr std::string_view kCtrlC = "^C";  // where a Ctrl-C stopped a line
// Not DOS texts: DOS cut such lines and nested batch files until memory
// ran out; these say plainly why nothing ran.
constexpr std::string_view kLineTooLong = "Line too long";
constexpr std::string_view kBatchTooDeep = "Batch files nested too deeply";
constexpr std::string_view kNotReadyPrefix = "Not ready error reading drive ";
constexpr std::string_view kPrinterNotReady = "Not ready error writing device PRN";

// VER and the banner of an interactive command processor.
constexpr std::string_view kVersionLine = "Quintrel DOS Version 3.30";
constexpr std::string_view kBanner = "Quintrel DOS Version 3.30 command processor";

// ECHO and VERIFY.
constexpr std::string_view kEchoOn = "ECHO is on";
constexpr std::string_view kEchoOff = "ECHO is off";
constexpr std::string_view kVerifyOn = "VERIFY is on";
constexpr std::string_view kVerifyOff = "VERIFY is off";
constexpr std::string_view kBreakOn = "BREAK is on";
constexpr std::string_view kBreakOff = "BREAK is off";

// TIME and DATE.
constexpr std::string_view kCurrentTime = "Current time is ";
constexpr std::string_view kEnterNewTime = "Enter new time: ";
constexpr std::string_view kInvalidTime = "Invalid time";
constexpr std::string_view kCurrentDate = "Current date is ";
constexpr std::string_view kEnterNewDate = "Enter new date (mm-dd-yy): ";
constexpr std::string_view kInvalidDate = "Invalid date";

// FIND and MORE.
constexpr std::string_view kFindBadCount = "FIND: Invalid number of parameters";
constexpr std::string_view kFindSyntax = "FIND: Syntax error";
constexpr std::string_view kFindBadSwitch = "FIND: Invalid parameter";
constexpr std::string_view kFindFileNotFound = "FIND: File not found ";
constexpr std::string_view kFindHeading = "---------- ";
constexpr std::string_view kMorePrompt = "-- More --";

}  // namespace cmd::msg
