// The certificate authorities an Android device trusts, for the library's HTTPS. Android keeps them
// as one PEM file per authority in a system folder: the updatable Conscrypt module's folder (Android
// 14 on), which replaces the system image's older one where it is present. The files are named by
// OpenSSL's old subject hash ("<subject_hash_old>.0"), which OpenSSL's own folder look-up (curl's
// CAPATH) does not compute, so the library reads every file of the folder instead of pointing curl
// at it.
#pragma once

#include <string>
#include <vector>

// Newest first.
std::vector<std::string> deviceAuthorityFolders();

// The PEM text of every certificate file ("<8 hex digits>.<n>") in the first of `folders` that
// holds any; empty, after a log line, when none does (libcurl's built-in store is then all HTTPS
// trusts, which on a device is nothing: verification stays on and requests fail).
std::string readAuthorities(const std::vector<std::string>& folders);
