/*
 * Declares, in namespace regras, one constexpr TRegraEfd per base check, each pairing an id, a
 * severity, a kind of finding and the rule's text, and gathers all 31 of them in kBase. The
 * validator passes these constants by reference to its Achado calls, so each finding takes its
 * severity and kind from the rule. Only CodigoNaoUsado and ApuracaoBase are warnings; every other
 * rule here is an error.
 */
#pragma once
// Rules of the checks every file goes through first: line form, structure, counts, fields,
// references to block 0, block M arithmetic and the assessment. Rules of the other checks live
// beside their code (see VerificacaoEfd.h).
#include <array>

#include "AchadosValidacao.h"

namespace regras {
using enum TSeveridade;
using T = TTipoAchado;

// Raised per line; a line that ends in LF alone and a last line with no line end at all get
// different messages.
inline constexpr TRegraEfd FimDeLinha{"fim-de-linha", Erro, T::Arquivo, "toda linha termina com CR LF"};
// Raised once, at the end, at the first line holding a multi-byte UTF-8 sequence, with the number
// of such lines.
inline constexpr TRegraEfd Codificacao{"codificacao", Erro, T::Arquivo, "o arquivo está em Windows-1252, não em UTF-8"};
inline constexpr TRegraEfd FormatoLinha{"formato-linha", Erro, T::Estrutura, "a linha tem a forma |REG|...|"};
inline constexpr TRegraEfd RegistroDesconhecido{"registro-desconhecido", Erro, T::Estrutura, "o registro existe no leiaute"};
inline constexpr TRegraEfd OrdemArquivo{"ordem-arquivo", Erro, T::Estrutura, "o arquivo começa por 0000 e termina em 9999"};
// Covers three cases: a register of an earlier block after a later one, a block left without its
// X990, and a block whose first line is not its X001, with 0000 excepted.
inline constexpr TRegraEfd OrdemBlocos{"ordem-blocos", Erro, T::Estrutura, "blocos na ordem, abertos por X001 e encerrados por X990"};
inline constexpr TRegraEfd BlocoAusente{"bloco-ausente", Erro, T::Estrutura, "todo bloco obrigatório do período está presente"};
inline constexpr TRegraEfd RegistroPai{"registro-pai", Erro, T::Estrutura, "o registro vem sob o seu registro pai"};
inline constexpr TRegraEfd Ocorrencia{"ocorrencia", Erro, T::Estrutura, "registro de ocorrência única não se repete sob o pai"};
inline constexpr TRegraEfd RegistroObrigatorio{"registro-obrigatorio", Erro, T::Estrutura, "registro obrigatório presente no bloco"};
inline constexpr TRegraEfd IndMov{"ind-mov", Erro, T::Estrutura, "IND_MOV do X001 concorda com o conteúdo do bloco"};
// X990 is compared with the lines counted since its X001, 9990 with block 9's lines plus the 9999
// that follows it, and 9999 with its own line number.
inline constexpr TRegraEfd ContagemLinhas{"contagem-linhas", Erro, T::Contagem, "QTD_LIN de X990, 9990 e 9999 conferem"};
inline constexpr TRegraEfd Contagem9900{"contagem-9900", Erro, T::Contagem, "um 9900 por registro presente, com a sua quantidade"};
inline constexpr TRegraEfd QuantidadeCampos{"quantidade-campos", Erro, T::Campo, "a linha tem os campos da versão do leiaute"};
inline constexpr TRegraEfd CampoObrigatorio{"campo-obrigatorio", Erro, T::Campo, "campo obrigatório informado"};
inline constexpr TRegraEfd CampoControle{"campo-controle", Erro, T::Campo, "sem caracteres de controle"};
inline constexpr TRegraEfd CampoTexto{"campo-texto", Erro, T::Campo, "texto dentro da largura do campo"};
inline constexpr TRegraEfd CampoData{"campo-data", Erro, T::Campo, "data válida e dentro do período quando o campo exige"};
inline constexpr TRegraEfd CampoNumero{"campo-numero", Erro, T::Campo, "número com vírgula, dígitos e decimais do campo"};
inline constexpr TRegraEfd CampoNegativo{"campo-negativo", Erro, T::Campo, "valor negativo só onde o leiaute admite"};
inline constexpr TRegraEfd CampoCodigo{"campo-codigo", Erro, T::Campo, "código dentro da tabela do campo"};
inline constexpr TRegraEfd CnpjCpf{"cnpj-cpf", Erro, T::Campo, "CNPJ e CPF com dígitos verificadores válidos"};
inline constexpr TRegraEfd Municipio{"municipio-uf", Erro, T::Campo, "município e UF existentes"};
inline constexpr TRegraEfd Cfop{"cfop", Erro, T::Campo, "CFOP de quatro dígitos começando por 1, 2, 3, 5, 6 ou 7"};
inline constexpr TRegraEfd Cst{"cst", Erro, T::Campo, "CST de PIS/COFINS existente"};
inline constexpr TRegraEfd ChaveAcesso{"chave-acesso", Erro, T::Campo, "chave de acesso com dígito válido e de acordo com o documento"};
inline constexpr TRegraEfd Referencia{"referencia", Erro, T::Referencia, "código usado consta do bloco 0"};
// A warning, not an error; it is reported at the block 0 line that defines the unused code.
inline constexpr TRegraEfd CodigoNaoUsado{"codigo-nao-usado", Aviso, T::Referencia, "código do bloco 0 usado em algum registro"};
inline constexpr TRegraEfd CodigoRepetido{"codigo-repetido", Erro, T::Duplicidade, "um código por linha nas tabelas do bloco 0"};
inline constexpr TRegraEfd AritmeticaM{"aritmetica-m", Erro, T::BlocoM, "valores do bloco M fecham com as suas parcelas"};
inline constexpr TRegraEfd ApuracaoBase{"apuracao-base", Aviso, T::Apuracao, "bases do bloco M iguais às dos registros de detalhe"};

// Holds every rule declared above, in declaration order; std::array deduces its element type and
// its size of 31 from the initializers.
inline constexpr std::array kBase{
    &FimDeLinha, &Codificacao, &FormatoLinha, &RegistroDesconhecido, &OrdemArquivo, &OrdemBlocos, &BlocoAusente,
    &RegistroPai, &Ocorrencia, &RegistroObrigatorio, &IndMov, &ContagemLinhas, &Contagem9900, &QuantidadeCampos,
    &CampoObrigatorio, &CampoControle, &CampoTexto, &CampoData, &CampoNumero, &CampoNegativo, &CampoCodigo,
    &CnpjCpf, &Municipio, &Cfop, &Cst, &ChaveAcesso, &Referencia, &CodigoNaoUsado, &CodigoRepetido, &AritmeticaM,
    &ApuracaoBase};
}  // namespace regras
