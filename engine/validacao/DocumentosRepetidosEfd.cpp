// A document written twice: the same access key, or the same issuer, model, series and number.
// Only a 64-bit fingerprint and a line are kept per key (16 bytes, in a table at most 3/4 full):
// memory grows with the number of documents, not with their lines. Two different keys share a
// fingerprint with a chance of about 1 in 10^7 in a file of a million documents.
#include <functional>

#include "VerificacaoEfd.h"

namespace {
constexpr TRegraEfd kChaveRepetida{"documento-chave-repetida", TSeveridade::Erro, TTipoAchado::Duplicidade,
                                   "uma linha por chave de acesso em A100, C100 e D100"};
constexpr TRegraEfd kDocumentoRepetido{"documento-repetido", TSeveridade::Erro, TTipoAchado::Duplicidade,
                                       "uma linha por emitente, modelo, série e número em A100, C100 e D100"};

// Open addressing over fingerprints; 0 marks an empty slot.
class TDigitais {
 public:
  // A table of a million documents is far bigger than the cache: asking for both slots of a
  // document before reading either lets their two memory reads overlap.
  void Antecipa(uint64_t digital) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[(digital == 0 ? 1 : digital) & (slots_.size() - 1)]);
  }
  // The line already holding `digital`, or 0 after storing it with `linha`.
  int64_t Insere(uint64_t digital, int64_t linha) {
    if (digital == 0) digital = 1;
    if ((usados_ + 1) * 4 > slots_.size() * 3) Cresce();
    size_t i = digital & (slots_.size() - 1);
    while (slots_[i].Digital != 0) {
      if (slots_[i].Digital == digital) return slots_[i].Linha;
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {digital, linha};
    ++usados_;
    return 0;
  }

 private:
  struct TSlot {
    uint64_t Digital = 0;
    int64_t Linha = 0;
  };
  void Cresce() {
    std::vector<TSlot> velhos(slots_.empty() ? 1024 : slots_.size() * 2);
    velhos.swap(slots_);
    usados_ = 0;
    for (const TSlot& s : velhos)
      if (s.Digital != 0) Insere(s.Digital, s.Linha);
  }
  std::vector<TSlot> slots_;
  size_t usados_ = 0;
};

std::string_view SemZerosAEsquerda(std::string_view s) {
  while (s.size() > 1 && s[0] == '0') s.remove_prefix(1);
  return s;
}

class TVerificacaoDocumentosRepetidos : public TVerificacaoEfd {
 public:
  std::vector<const TRegraEfd*> Regras() const override { return {&kChaveRepetida, &kDocumentoRepetido}; }
  std::vector<std::string_view> Registros() const override { return {"A010", "C010", "D010", "A100", "C100", "D100"}; }

  void Linha(const TLinhaAtual& l, TAchadosEfd& a) override {
    const std::string_view reg = l.Reg();
    if (reg[1] == '0') {  // X010: the establishment of the documents that follow
      cnpj_ = l[cnpj_Campo_];
      return;
    }
    const TCampoEfd& campoChave = reg == "C100" ? chvNfe_ : reg == "D100" ? chvCte_ : chvNfse_;
    const std::string_view chave = l[campoChave];
    uint64_t digitalChave = 0, digitalDocumento = 0;
    if (!chave.empty()) {
      texto_.assign(1, reg[0]);
      texto_ += chave;
      digitalChave = std::hash<std::string>{}(texto_);
      chaves_.Antecipa(digitalChave);
    }
    const std::string_view numero = l[numDoc_];
    // The issuer: the establishment for own documents (whoever the buyer), the participant for
    // third parties'. Series and numbers compare as numbers.
    const bool proprio = l[indEmit_] == "0";
    if (!numero.empty()) {
      texto_.assign(1, reg[0]);
      for (std::string_view parte : {std::string_view(proprio ? "0" : "1"), std::string_view(cnpj_),
                                     proprio ? std::string_view() : l[codPart_], l[codMod_], SemZerosAEsquerda(l[ser_]),
                                     SemZerosAEsquerda(l[sub_]), SemZerosAEsquerda(numero)}) {
        texto_ += parte;
        texto_ += '|';
      }
      digitalDocumento = std::hash<std::string>{}(texto_);
      documentos_.Antecipa(digitalDocumento);
    }
    if (!chave.empty())
      if (const int64_t antes = chaves_.Insere(digitalChave, l.Numero()))
        a.Achado(kChaveRepetida, l.Numero(), reg, campoChave.Nome(), chave,
                 "chave de acesso já informada no " + std::string(reg) + " da linha " + std::to_string(antes) +
                     ": o documento está duas vezes; deixe um só");
    if (numero.empty()) return;
    if (const int64_t antes = documentos_.Insere(digitalDocumento, l.Numero()))
      a.Achado(kDocumentoRepetido, l.Numero(), reg, numDoc_.Nome(), numero,
               std::string(proprio ? "documento próprio" : "documento do participante " + Utf8DoArquivo(l[codPart_])) +
                   (l.Tem(codMod_) ? ", modelo " + std::string(l[codMod_]) : "") + ", série " + Utf8DoArquivo(l[ser_]) +
                   ", número " + std::string(numero) + " já informado no " + std::string(reg) + " da linha " +
                   std::to_string(antes) + ": o documento está duas vezes; deixe um só");
  }

 private:
  std::string cnpj_, texto_;
  TDigitais chaves_, documentos_;
  const TCampoEfd cnpj_Campo_{"CNPJ"}, chvNfe_{"CHV_NFE"}, chvCte_{"CHV_CTE"}, chvNfse_{"CHV_NFSE"};
  const TCampoEfd indEmit_{"IND_EMIT"}, codPart_{"COD_PART"}, codMod_{"COD_MOD"}, ser_{"SER"}, sub_{"SUB"}, numDoc_{"NUM_DOC"};
};
}  // namespace

std::unique_ptr<TVerificacaoEfd> CriaVerificacaoDocumentosRepetidos() {
  return std::make_unique<TVerificacaoDocumentosRepetidos>();
}
