#pragma once

#include <functional>
#include <istream>
#include <string>

// Folders and files on disk. Folder names returned here end in "/".

bool DirectoryExists(const std::string& path);
// The path exists, file or folder.
bool PathExists(const std::string& path);
// Creates every missing folder of Path; answers success.
bool ForceDirectories(const std::string& path);

// Raise EQorFileError "Unable to find directory \"%s\"" / "Unable to find \"%s\"".
bool CheckDirectoryExists(const std::string& path);
void CheckFileExists(const std::string& path);

// The system's own folders, each with a trailing "/": its settings ("/etc/")
// and its shared libraries ("/usr/lib/").
std::string WindowsDirectory();
std::string WindowsSystemDirectory();
// The temporary folder ($TMPDIR, else /tmp/) with a trailing "/".
std::string WindowsTempDirectory();
// Creates a new, empty, uniquely named file (prefix "___") in the temporary
// folder and answers its full name.
std::string WindowsTempFile();

// True when Folder exists and a uniquely named file can be made (and removed) in it.
bool IsPathWritable(const std::string& folder);

// Makes the file writable when it is not, deletes it, and answers whether it is gone.
bool ForceDelete(const std::string& fileName);
// Whether a new file may take the file's place: it is missing, or a file
// (not a folder) the user may write, in a folder the user may write.
bool MayReplaceFile(const std::string& fileName);
// Deletes the files of Folder (not of its subfolders); stops at the first
// failure and answers false. The folder itself stays.
bool EraseDirectory(const std::string& folder);

// Answers an error text, empty on success. When Folder is missing, Confirm is
// asked the question "Directory <Folder> does not exist.  Do you wish to create it?".
std::string AskCreateDirectory(const std::string& folder, const std::function<bool(const std::string&)>& confirm);

// Calls onLine with each line of a text file (LF or CR LF ends removed) until
// it answers false. A file that cannot be opened or read raises EQorFileError.
void ForEachFileLine(const std::string& fileName, const std::function<bool(const std::string& line)>& onLine);

// The last complete line among the last 2046 bytes of an open file; text after
// the last line break is an unfinished line and is ignored.
std::string GetLastLine(std::istream& file);
std::string GetLastLine(const std::string& fileName);

// Removes a leading UTF-8 byte-order mark in place. A file shorter than three
// bytes raises EQorFileError.
void Remove_Byte_Order_Mark(const std::string& fileName);
