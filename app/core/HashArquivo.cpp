/*
 * Hashes a file with OpenSSL's EVP SHA-256 and returns the digest as lower-case hex. It feeds the
 * digest 1 MiB blocks, so the file is never held whole.
 */
#include "HashArquivo.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

std::string Sha256DoArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) return "";
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return "";
  std::vector<char> bloco(1 << 20);
  while (f) {
    f.read(bloco.data(), static_cast<std::streamsize>(bloco.size()));
    if (f.gcount() > 0) EVP_DigestUpdate(ctx.get(), bloco.data(), static_cast<size_t>(f.gcount()));
  }
  // The loop also stops at end of file, which is not an error; only bad() marks a failed read.
  if (f.bad()) return "";
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_DigestFinal_ex(ctx.get(), md, &n);
  static const char* kHex = "0123456789abcdef";
  std::string s;
  // Each byte gives two digits, high nibble first: 0xA5 gives "a5".
  for (unsigned int i = 0; i < n; ++i) s += kHex[md[i] >> 4], s += kHex[md[i] & 15];
  return s;
}
