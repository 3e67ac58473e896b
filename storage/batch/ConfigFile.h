#pragma once
// Configuration files ("*.cfg"): the Batch Setup list saved as an XML
// document, and read back into the command memory.
//
//   <?xml version="1.0" encoding="ISO-8859-1"?>
//   <STELVAR>
//   <DateTime DateTime="12/31/2024 23:59:59" />
//   <Records No.="02" Command="222222#SA:3#" COM="11005" />   (last row first)
//   <Records />                                              (an unticked row)
//   </STELVAR>
//
// CR LF after every line. Reading takes each Records element's second
// attribute as the command and the number at the start of its third as the
// code, whatever the attributes are called.

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One row of the list as it is saved.
struct ConfigFileRow {
    bool m_bChecked = false;
    std::string m_strNumber;   // "No."
    std::string m_strCommand;  // the full text, password included
    std::string m_strCode;     // the command code in decimal
};

// The text of a configuration file holding the rows (in list order), stamped
// with savedAt as local time in the C locale ("%m/%d/%Y %X").
std::string ConfigFileText(const std::vector<ConfigFileRow>& rows, std::time_t savedAt);

// Replaces the file atomically; false with the reason in error. A new file is
// readable by its owner only: every command in it carries a setup password.
bool SaveConfigFile(const std::string& path, const std::vector<ConfigFileRow>& rows,
                    std::time_t savedAt, std::string& error);

struct ConfigFileRecords {
    std::map<int, std::string> m_records;  // code -> command; a later element wins
    int m_nElements = 0;                   // Records elements read
    int m_nLeftOut = 0;                    // rows whose command was not taken
};

// Nullopt when the file cannot be read, is not well-formed or has no STELVAR
// root. A row whose command would not go out as the one command it shows
// (IsStorableCommand) is left out and counted; an unticked row's empty
// element is taken as it is.
std::optional<ConfigFileRecords> LoadConfigFile(const std::string& path);

// What the operator is told when rows of the file were left out.
std::string LeftOutMessage(int rows, const std::string& fileName);

// The path to save to: ".cfg" is appended unless the file name (not a folder
// on the way to it) already ends with it.
std::string WithConfigSuffix(const std::string& path);

// The name part of a path.
std::string FileNameOf(const std::string& path);
